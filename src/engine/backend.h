#pragma once
// What the engine needs from a back end. The headless back end serves
// tests and bots; the SDL2 one a real window and sound device.
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/math.h"

namespace eng {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  // Queue this frame's raw events with Input::Queue (and app events).
  virtual void PollEvents() {}
  // Draw the frame: called after LateUpdate.
  virtual void Render(Engine&) {}
  virtual Vec2 ScreenSize() const = 0;
  // Hands the address to the system's browser; false when none took it.
  virtual bool OpenURL(const std::string& url);
  virtual std::string PlatformName() const = 0;
  virtual bool headless() const { return true; }
  // The window's icon, where there is a window.
  virtual void SetIcon(const Image&) {}
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Vec2 screen = {1125, 2436}) : screen_(screen) {}
  Vec2 ScreenSize() const override { return screen_; }
  void SetScreenSize(Vec2 s) { screen_ = s; }
  std::string PlatformName() const override { return "Headless"; }
  // No browser here: the address is logged and kept for tests.
  bool OpenURL(const std::string& url) override;
  std::vector<std::string> openedUrls;

 private:
  Vec2 screen_;
};

}  // namespace eng
