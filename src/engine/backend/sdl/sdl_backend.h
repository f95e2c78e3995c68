#pragma once
// The SDL2 back end: a resizable portrait window (or an offscreen picture),
// input, drawing and sound output.
//
// Window mode: a resizable window, by default 90% of the display's height at
// the game's 1125:2436 portrait aspect, the picture letterboxed inside it. The
// game's screen is the letterboxed viewport in output pixels, so text is laid
// out and drawn at the window's real resolution.
//
// Offscreen mode draws into a memory surface (with SDL's software renderer
// attached for reading it back) and needs no display or video driver at all:
// no X server, no SDL_VIDEODRIVER=offscreen/dummy. Screenshots, smoke tests
// and benchmarks use it. Window events do not exist there.
//
// Drawing goes through the GPU when the window has a renderer on one, else
// (offscreen, SDL's software renderer, or OpenGL on a software rasteriser)
// through the engine's own rasterizer (soft_raster.h), which stays fast where
// those crawl: scaled, turned and tinted pictures. There a frame in which
// nothing moved is not drawn again. Without a display at all (SDL's
// offscreen or dummy video driver) no window opens and Create says why.
//
// Sound: one SDL audio device (float stereo, 44100 Hz) pulls from the engine's
// mixer. Without a device the game runs silent and the mixer's Advance keeps
// playback positions moving, so sounds still end on time.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/backend/sdl/frame_renderer.h"
#include "engine/backend/sdl/screen_map.h"
#include "engine/image.h"

namespace eng {

class SdlBackend : public Backend {
 public:
  struct Options {
    bool offscreen = false;
    int width = 0, height = 0;  // 0: the default size
    bool vsync = true;
    bool audio = true;
    // Offscreen: draw only when a picture is asked for (CaptureFrame,
    // SaveScreenshot) rather than every frame.
    bool drawEveryFrame = true;
    // Threads that draw a frame without a GPU; 0 picks up to four from the cores.
    int drawThreads = 0;
    std::string title = "Emberlode";
  };

  // Null with `error` set when no window, renderer or font can be had.
  static std::unique_ptr<SdlBackend> Create(const Options& o, std::string* error);
  ~SdlBackend() override;

  void PollEvents() override;
  void Render(Engine& e) override;
  Vec2 ScreenSize() const override { return {float(viewport_.w), float(viewport_.h)}; }
  bool OpenURL(const std::string& url) override;
  std::string PlatformName() const override;
  bool headless() const override { return false; }
  void SetIcon(const Image& icon) override;

  // The picture of the current draw list, the game's screen only (no
  // letterbox bars), rows top to bottom.
  bool CaptureFrame(Image& out);
  // Writes CaptureFrame as a PNG file; logs and returns false on failure.
  bool SaveScreenshot(const std::string& png);

  bool offscreen() const { return opts_.offscreen; }
  bool audioActive() const { return audioDevice_ != 0; }
  const sdl::Viewport& viewport() const { return viewport_; }
  SDL_Renderer* renderer() const { return renderer_; }
  sdl::FrameRenderer& frameRenderer() { return *frame_; }
  // Off: Render draws nothing (the frames `--speed` runs between shown ones).
  void SetDrawing(bool on) { drawing_ = on; }
  // One refresh of the window's display in microseconds (60 Hz when unknown).
  int RefreshPeriodMicros() const;
  // Output size in pixels (window or offscreen surface).
  void OutputSize(int& w, int& h) const;

 private:
  SdlBackend() = default;
  bool Init(const Options& o, std::string* error);
  void OpenAudio();
  void CloseAudio();
  void UpdateLayout();
  void Draw();
  void Draw(const std::vector<DrawItem>& items);
  void SetAppPaused(bool paused);
  void HandleWindowEvent(const SDL_WindowEvent& w);
  Vec2 ToScreen(float windowX, float windowY) const;
  int FingerSlot(SDL_FingerID id, bool create);
  void InstallAudioHook();

  Options opts_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  SDL_Renderer* renderer_ = nullptr;
  // Window without a GPU: the frame drawn in memory, copied in one go.
  SDL_Texture* canvasTex_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  std::vector<uint32_t> cpuFrame_;
  std::unique_ptr<sdl::FrameRenderer> frame_;
  sdl::Viewport viewport_;
  Uint32 subsystems_ = 0;

  SDL_AudioDeviceID audioDevice_ = 0;
  int audioRate_ = 44100;
  const void* hookedEngine_ = nullptr;
  bool hookForDevice_ = false;

  bool focused_ = true, minimized_ = false, appPaused_ = false, shown_ = false;
  bool drawing_ = true, redraw_ = true;
  int skippedFrames_ = 0, drawnFrames_ = 0;
  Vec2 mouse_;
  sdl::WheelPinch pinch_;
  std::map<SDL_FingerID, int> fingers_;
  std::vector<InputEvent> scratch_;
};

}  // namespace eng
