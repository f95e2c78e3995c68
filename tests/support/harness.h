#pragma once
// The headless test harness: an engine on a private data folder, frames of a
// fixed length, taps on UI objects by name or path, app pause/quit/restart.
// From each start it keeps what the mixer plays (PlayedAudio).
#include <functional>
#include <memory>
#include <string>

#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng::test {

class Harness {
 public:
  struct Options {
    Vec2 screen{1125, 2436};
    float frame = 1.0f / 60.0f;
    std::string dataDir;                // empty: a fresh temporary folder
    std::function<void()> setup;        // registers scenes and content after each start
    bool keepDataDir = false;
  };
  Harness();
  explicit Harness(Options o);
  ~Harness();

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return opts_.dataDir; }
  float frame() const { return opts_.frame; }

  // Builds an empty scene by hand; its objects wake when `build` returns.
  void Build(const std::function<void()>& build, const std::string& sceneName = "Test");
  // Loads a registered scene at once (as the first scene of a run is).
  void Load(const std::string& sceneName);

  void Step(int frames = 1);
  void StepDt(float dt, int frames = 1);
  void RunFor(float seconds);
  // Steps until `done` holds; false if `maxSeconds` of frames pass first.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds);

  // Finds an active object by name or "a/b/c" path; fails the test if missing.
  GameObject* Get(const std::string& nameOrPath);
  // Press in one frame, release in the next, at the object's centre.
  void Tap(const std::string& nameOrPath);
  void Tap(const GameObject& go);
  void TapAt(Vec2 screen);
  void Press(const std::string& nameOrPath, int finger = 0);
  void Release(const std::string& nameOrPath, int finger = 0);
  // Two fingers from `startGap` apart to `endGap` apart around `centre`, over `frames` frames.
  void Pinch(Vec2 centre, float startGap, float endGap, int frames = 10);
  void PressKey(int key);

  void PauseApp();
  void ResumeApp();
  // Quits the app (quit callbacks, every object destroyed) and starts it
  // again on the same data folder on a new app context.
  void Restart();
  void Quit();

  bool LogHas(const std::string& fragment) const { return Log::Contains(fragment); }
  int LogCount(const std::string& exact) const { return Log::Count(exact); }

 private:
  void Start();
  Options opts_;
  std::unique_ptr<AppContext> context_;  // the run: made at each start, before the engine
  std::unique_ptr<Engine> engine_;
  Vec2 pressedAt_[8];
};

// A fresh temporary folder, removed with the harness unless kept.
std::string MakeTempDir(const std::string& prefix = "ember-test");

}  // namespace eng::test
