/*
 * Connects the engine to SDL2: it opens a window or a memory surface, turns SDL events into engine
 * input, draws the engine's draw list and feeds the sound device. Create runs Init, which picks a
 * GPU or CPU drawing path that Draw and CaptureFrame follow from then on. Per frame, PollEvents
 * queues input and updates the pause state, then Render draws and presents, or skips a CPU-drawn
 * window in which nothing changed. The viewport computed by UpdateLayout is shared by drawing,
 * pointer mapping and the reported screen size, so it is refreshed whenever the output may have
 * changed size.
 */
#include "engine/backend/sdl/sdl_backend.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/backend/sdl/display_probe.h"
#include "engine/backend/sdl/png_writer.h"
#include "engine/backend/sdl/quiet_alsa.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// SDL calls this on its own audio thread. The length is in bytes and a stereo float frame takes 8,
// so a buffer of 8192 bytes asks the mixer for 1024 frames. `user` points at audioRate_, which
// must therefore outlive the device.
void AudioCallback(void* user, Uint8* stream, int len) {
  const int rate = *static_cast<const int*>(user);
  AudioMixer::Get().Render(reinterpret_cast<float*>(stream), len / int(sizeof(float) * 2), rate);
}

// Gives the engine's button ids; -1 marks a button the engine has no id for, and PollEvents drops
// that event.
int MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// The constructor is private, so std::make_unique can't be used here. When Init fails halfway,
// destroying `b` releases whatever had been created up to then.
std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& o, std::string* error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->Init(o, error)) return nullptr;
  return b;
}

// Stores each resource in its member as soon as it exists, so a failed return needs no cleanup
// here: the destructor checks every handle. `error` may be null, in which case the reason is
// dropped.
bool SdlBackend::Init(const Options& o, std::string* error) {
  opts_ = o;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  SDL_SetHint(SDL_HINT_APP_NAME, opts_.title.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, opts_.title.c_str());
  // The first click on an unfocused window is a tap like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  int w = opts_.width, h = opts_.height;
  if (opts_.offscreen) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return fail(std::string("SDL failed to start: ") + SDL_GetError());
    // Only subsystems that really started are recorded, because SDL counts starts and the
    // destructor must give back exactly these.
    subsystems_ |= SDL_INIT_EVENTS;
    // There is no display to measure here, so the default size is worked out as if for one 1080
    // pixels high. One missing dimension is enough to take this path.
    if (w <= 0 || h <= 0) sdl::DefaultWindowSize(1080, w, h);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return fail(std::string("Couldn't make an offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return fail(std::string("Couldn't start the software renderer: ") + SDL_GetError());
  } else {
    if (std::string why = sdl::NoDisplayBeforeStart(); !why.empty()) return fail(why);
    // Asked before this process loads any GL: a software GL, once loaded, stays.
    const bool noGpu = sdl::GpuInChildProcess() == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl::NoDisplayMessage(nullptr));
    subsystems_ |= SDL_INIT_VIDEO;
    // Without a display SDL quietly picks a driver that shows nothing.
    if (std::string why = sdl::NoDisplayMessage(SDL_GetCurrentVideoDriver()); !why.empty()) return fail(why);
    if (w <= 0 || h <= 0) {
      SDL_Rect usable{0, 0, 0, 0};
      // A height of 0 tells DefaultWindowSize that the display's bounds could not be read.
      int displayH = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0;
      sdl::DefaultWindowSize(displayH, w, h);
    }
    // Created hidden; Render shows it after the first present. With high DPI allowed, the output
    // can have more pixels than the window has units, which is why ToScreen needs both sizes.
    window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) return fail(std::string("Couldn't open a window: ") + SDL_GetError());
    // Keeps the portrait shape at the smallest size: with the 1125:2436 aspect, 160 wide gives a
    // height of about 346.
    SDL_SetWindowMinimumSize(window_, 160, 160 * sdl::kAspectH / sdl::kAspectW);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (opts_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    std::string name;
    // With no GPU the accelerated renderer isn't even tried, since trying could load a software GL
    // into this process. The hint keeps SDL from using one to show the window's pixels.
    if (noGpu) {
      Log::Info("No GPU renderer for this display; drawing on the CPU");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
      renderer_ = SDL_CreateRenderer(window_, -1, flags);
    }
    if (renderer_ && !sdl::DrawsOnGpu(renderer_, &name)) {
      // A GL on the CPU: our own rasteriser does that work far more cheaply.
      Log::Info("Renderer " + name + " is not a GPU; drawing on the CPU");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      // Or SDL would hand the window's pixels to that same GL to show them.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Reached with no renderer in three cases: the probe found no GPU, creating the accelerated
    // renderer failed, or the one created turned out to run on the CPU.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail(std::string("Couldn't start a renderer: ") + SDL_GetError());
    sdl::DrawsOnGpu(renderer_, &name);
    Log::Info("Renderer: " + name);
  }
  // SDL's software renderer is far too slow for scaled, turned and tinted
  // pictures; without a GPU the frame is drawn by our own rasterizer.
  const bool cpu = opts_.offscreen || !sdl::DrawsOnGpu(renderer_);
  frame_ = std::make_unique<sdl::FrameRenderer>(renderer_, cpu);
  frame_->SetDrawThreads(opts_.drawThreads);
  std::string why;
  if (!frame_->Init(&why)) return fail(why);
  // The result isn't checked: missing sound only logs a warning and never makes Init fail.
  if (opts_.audio) OpenAudio();
  // Gives ScreenSize a real answer before the first frame is drawn.
  UpdateLayout();
  return true;
}

// The order matters. Sound stops first, as its callback reads audioRate_; the frame renderer and
// the canvas texture go before the renderer they depend on; the renderer goes before the surface
// or window it draws to; the SDL subsystems go last of the SDL objects.
SdlBackend::~SdlBackend() {
  if (window_)
    Log::Info("Frames drawn: " + std::to_string(drawnFrames_) + ", not drawn as nothing moved: " +
              std::to_string(skippedFrames_) + ", bottom layers kept in the last: " +
              std::to_string(frame_ ? frame_->keptLayers() : 0));
  CloseAudio();
  frame_.reset();
  if (canvasTex_) SDL_DestroyTexture(canvasTex_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  // The hook is cleared only on the engine it was installed on; another engine living now keeps
  // its own.
  if (Engine::Exists() && hookedEngine_ == &Engine::Get()) Engine::Get().audioHook = nullptr;
}

void SdlBackend::OpenAudio() {
  sdl::QuietAlsaErrors();  // our one warning below says it
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  // 1024 frames at 44100 Hz make each callback cover about 23 ms of sound.
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  want.userdata = &audioRate_;
  audioRate_ = 44100;
  // No changes allowed: SDL converts to whatever the device wants.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audioDevice_ == 0) {
    Log::Warning(std::string("No sound device (") + SDL_GetError() + "); playing silently");
    // This start was not yet added to subsystems_, so it is undone here; the destructor won't do
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  subsystems_ |= SDL_INIT_AUDIO;
  // SDL opens devices paused, so playback has to be started explicitly, unless the app is already
  // paused.
  SDL_PauseAudioDevice(audioDevice_, appPaused_ ? 1 : 0);
}

// Can be called twice, as after a lost device and again from the destructor. The audio subsystem
// itself stays up until the destructor quits it.
void SdlBackend::CloseAudio() {
  if (audioDevice_ == 0) return;
  SDL_CloseAudioDevice(audioDevice_);  // waits for the callback to finish
  audioDevice_ = 0;
}

// Called at the start of every PollEvents, because the engine may be created or replaced after
// this back end. It does nothing until the engine's address or the presence of a device changes.
void SdlBackend::InstallAudioHook() {
  if (!Engine::Exists()) return;
  Engine& e = Engine::Get();
  const bool device = audioDevice_ != 0;
  if (hookedEngine_ == &e && hookForDevice_ == device) return;
  hookedEngine_ = &e;
  hookForDevice_ = device;
  // With a device the callback moves playback; the frame only hands over the
  // new volumes and pitches. Without one, the frame moves playback itself.
  if (device)
    e.audioHook = [](float) { AudioMixer::Get().Advance(0); };
  else
    e.audioHook = [](float dt) { AudioMixer::Get().Advance(dt); };
}

// Rates outside 30 to 500 Hz count as unknown, which also rules out a division by the 0 that SDL
// reports for an unspecified rate. For example 144 Hz gives 6944, while an offscreen picture gets
// 16667.
int SdlBackend::RefreshPeriodMicros() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 500)
    return 1000000 / mode.refresh_rate;
  return 16667;
}

// The surface is asked first, so offscreen sizes come straight from the picture. With neither
// surface nor renderer both values are 0.
void SdlBackend::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
}

// Must run after any size change and before viewport_ is read for drawing; Draw calls it itself.
void SdlBackend::UpdateLayout() {
  int w, h;
  OutputSize(w, h);
  viewport_ = sdl::ComputeLetterbox(w, h);
}

// Takes window units, as SDL's mouse events give them, and hands over both window and output sizes
// so the point can be scaled to pixels and moved into the viewport. Without a window the two sizes
// are made equal, a scale of 1.
Vec2 SdlBackend::ToScreen(float x, float y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  if (!window_) {
    ww = ow;
    wh = oh;
  }
  return sdl::WindowToScreen({x, y}, {float(ww), float(wh)}, {float(ow), float(oh)}, viewport_);
}

// Turns SDL's arbitrary finger ids into small stable numbers, taking the lowest free one. With
// slots 1 and 2 down, lifting the first finger frees 1 and the next finger to land gets it.
int SdlBackend::FingerSlot(SDL_FingerID id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  // Only a finger going down may claim a slot. A move or lift of an unknown finger yields -1 and
  // is ignored.
  if (!create) return -1;
  // Finger 0 is the mouse and 100/101 the wheel pinch; real fingers get the rest.
  for (int slot = 1;; ++slot) {
    if (slot == sdl::WheelPinch::kFingerA || slot == sdl::WheelPinch::kFingerB) continue;
    bool used = false;
    for (auto& [k, v] : fingers_) used = used || v == slot;
    if (!used) {
      fingers_[id] = slot;
      return slot;
    }
  }
}

// Acts only on a change, so repeated focus or minimize events don't pause or resume the engine
// twice. The state is kept even without a device or engine, and OpenAudio reads it.
void SdlBackend::SetAppPaused(bool paused) {
  if (paused == appPaused_) return;
  appPaused_ = paused;
  if (audioDevice_) SDL_PauseAudioDevice(audioDevice_, paused ? 1 : 0);
  if (!Engine::Exists()) return;
  if (paused)
    Engine::Get().Pause();
  else
    Engine::Get().Resume();
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& w) {
  redraw_ = true;  // shown, exposed, resized: the last picture may be gone
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The viewport must be recomputed before ScreenSize is read, or the resize event would carry
      // the old size.
      UpdateLayout();
      InputEvent e = sdl::MakeEvent(InputEvent::Kind::Resize);
      e.position = ScreenSize();
      Input::Queue(e);
      break;
    }
    default: break;
  }
  // The app runs only while it is both focused and not minimized, so regaining one of the two is
  // not enough to resume.
  SetAppPaused(minimized_ || !focused_);
}

// Drains SDL's queue into the engine's input queue. Positions are converted to the game's screen
// first, and the last mouse position is kept because wheel events are queued with it.
void SdlBackend::PollEvents() {
  InstallAudioHook();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: {
        Input::Queue(sdl::MakeEvent(InputEvent::Kind::Quit));
        if (Engine::Exists()) Engine::Get().RequestQuit();
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND: minimized_ = true, SetAppPaused(true); break;
      // Coming back to the foreground resumes only if the window also has focus.
      case SDL_APP_DIDENTERFOREGROUND: minimized_ = false, SetAppPaused(!focused_); break;
      case SDL_WINDOWEVENT: HandleWindowEvent(ev.window); break;
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger arrives as a touch
        mouse_ = ToScreen(float(ev.motion.x), float(ev.motion.y));
        InputEvent e = sdl::MakeEvent(InputEvent::Kind::MouseMove);
        e.position = mouse_;
        Input::Queue(e);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        int b = MouseButton(ev.button.button);
        if (b < 0) break;
        mouse_ = ToScreen(float(ev.button.x), float(ev.button.y));
        InputEvent e = sdl::MakeEvent(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp);
        e.id = b;
        e.position = mouse_;
        Input::Queue(e);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        float dx = ev.wheel.preciseX, dy = ev.wheel.preciseY;
        // A flipped direction means the system reverses scrolling; negating both axes gives the
        // same sign on every setup.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        // Ctrl with the wheel is handed to the pinch helper with the time in seconds instead of
        // being queued as a scroll.
        if (SDL_GetModState() & KMOD_CTRL) {
          pinch_.Wheel(dy, mouse_, double(SDL_GetTicks64()) / 1000.0);
        } else {
          InputEvent e = sdl::MakeEvent(InputEvent::Kind::MouseWheel);
          e.position = mouse_;
          e.delta = {dx, dy};
          Input::Queue(e);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touchpads report pad coordinates and already move the mouse.
        if (SDL_GetTouchDeviceType(ev.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
        int slot = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        // SDL gives finger positions as fractions of the window, so 0.5 across a 400-unit window
        // becomes 200 before ToScreen maps it like a mouse position.
        int ww = 1, wh = 1;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        InputEvent e = sdl::MakeEvent(ev.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchDown
                     : ev.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                               : InputEvent::Kind::TouchMove);
        e.id = slot;
        e.position = ToScreen(ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
        Input::Queue(e);
        // Freed only after the lift event took its slot number; otherwise slots would stay
        // occupied and numbers would keep climbing.
        if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so holding a key queues one KeyDown. Typed text arrives
        // separately through SDL_TEXTINPUT.
        if (ev.key.repeat) break;
        int k = sdl::MapKey(ev.key.keysym.sym);
        if (k < 0) break;
        InputEvent e = sdl::MakeEvent(ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
        e.id = k;
        Input::Queue(e);
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent e = sdl::MakeEvent(InputEvent::Kind::Text);
        e.text = ev.text.text;
        Input::Queue(e);
        break;
      }
      case SDL_AUDIODEVICEREMOVED:
        // Other devices may disappear too; only the loss of our own output matters.
        if (!ev.adevice.iscapture && audioDevice_ != 0 && ev.adevice.which == audioDevice_) {
          Log::Warning("The sound device went away; playing silently");
          CloseAudio();
          // Switches at once to the hook that advances playback by frame time, as no callback
          // moves it any more.
          InstallAudioHook();
        }
        break;
      default: break;
    }
  }
  // The pinch helper is ticked on every poll, even with no events, as it depends on the clock and
  // on whether Ctrl is still held. The events it writes are queued after the real ones.
  scratch_.clear();
  pinch_.Tick(double(SDL_GetTicks64()) / 1000.0, (SDL_GetModState() & KMOD_CTRL) != 0, scratch_);
  for (const InputEvent& e : scratch_) Input::Queue(e);
}

void SdlBackend::Draw() { Draw(BuildDrawList()); }

// Draws without presenting. The frame goes straight to the GPU renderer, into the offscreen
// surface's pixels, or into cpuFrame_ and from there through a texture to the window.
void SdlBackend::Draw(const std::vector<DrawItem>& items) {
  UpdateLayout();
  if (!frame_->cpu()) {
    frame_->Draw(items, viewport_);
    return;
  }
  if (surface_) {
    // SDL's pitch is in bytes and the rasterizer's in pixels of 4 bytes, hence the division.
    frame_->SetCpuTarget(static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4);
    frame_->Draw(items, viewport_);
    return;
  }
  // A window on the software renderer: draw into memory, then one plain copy.
  int w, h;
  OutputSize(w, h);
  if (w <= 0 || h <= 0) return;
  // The memory frame and its texture are replaced together when the output size changes, so
  // canvasW_ is always the row length of cpuFrame_. The new frame starts as opaque black.
  if (!canvasTex_ || canvasW_ != w || canvasH_ != h) {
    if (canvasTex_) SDL_DestroyTexture(canvasTex_);
    canvasTex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    canvasW_ = w;
    canvasH_ = h;
    cpuFrame_.assign(size_t(w) * size_t(h), 0xFF000000u);
  }
  frame_->SetCpuTarget(cpuFrame_.data(), w, h, w);
  frame_->Draw(items, viewport_);
  if (canvasTex_) {
    SDL_UpdateTexture(canvasTex_, nullptr, cpuFrame_.data(), w * 4);
    // Drawing may have left a viewport set; the copy has to cover the whole output, letterbox bars
    // included.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvasTex_, nullptr, nullptr);
  }
}

void SdlBackend::Render(Engine&) {
  if (!drawing_ || (opts_.offscreen && !opts_.drawEveryFrame)) return;
  const std::vector<DrawItem>& items = BuildDrawList();
  // Skipping needs a window that already shows a picture and no event since that may have damaged
  // it. GPU frames are always drawn.
  if (window_ && frame_->cpu() && shown_ && !redraw_) {
    // Drawn on the CPU, a frame in which nothing moved costs nothing.
    UpdateLayout();
    if (frame_->SameAsLastFrame(items, viewport_)) {
      ++skippedFrames_;
      return;
    }
  }
  redraw_ = false;
  ++drawnFrames_;
  Draw(items);
  SDL_RenderPresent(renderer_);
  if (window_ && !shown_) {
    // Shown with its first picture, not as a black box while content loads.
    SDL_ShowWindow(window_);
    shown_ = true;
  }
}

bool SdlBackend::CaptureFrame(Image& out) {
  // A window's back buffer is undefined after a present, so draw the frame again.
  Draw();
  // Read after Draw, which may just have changed the viewport.
  const int w = viewport_.w, h = viewport_.h;
  if (w <= 0 || h <= 0) return false;
  std::vector<uint32_t> argb(size_t(w) * size_t(h));
  // A window drawn on the CPU still has the frame in cpuFrame_, so the viewport's rows are copied
  // from there. Otherwise the renderer is read back; offscreen, that renderer works on the same
  // surface the frame was drawn into.
  if (!surface_ && frame_->cpu()) {
    for (int y = 0; y < h; ++y)
      std::copy_n(cpuFrame_.data() + size_t(y + viewport_.y) * size_t(canvasW_) + size_t(viewport_.x), size_t(w),
                  argb.data() + size_t(y) * size_t(w));
  } else {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_Rect r{viewport_.x, viewport_.y, w, h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) {
      Log::Error(std::string("Couldn't read the picture back: ") + SDL_GetError());
      return false;
    }
  }
  out = Image(w, h);
  // Moves ARGB to the image's RGBA order and forces full opacity: 0xFF336699 becomes 0x336699FF.
  for (size_t i = 0; i < argb.size(); ++i) out.pixels[i] = (argb[i] << 8) | 0xFF;
  // Presented only after the pixels were read, since presenting leaves the back buffer undefined.
  if (window_) SDL_RenderPresent(renderer_);
  return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
  Image img;
  if (!CaptureFrame(img)) return false;
  std::string why;
  if (!png::Write(path, img, false, &why)) {
    Log::Error("Couldn't save the screenshot " + path + ": " + why);
    return false;
  }
  Log::Info("Saved the screenshot " + path);
  return true;
}

bool SdlBackend::OpenURL(const std::string& url) {
  Log::Info("Opening " + url);
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("No web browser could open " + url + " (" + SDL_GetError() + ")");
  return false;
}

std::string SdlBackend::PlatformName() const { return SDL_GetPlatform(); }

void SdlBackend::SetIcon(const Image& icon) {
  // Does nothing offscreen or for an empty image. The surface made below borrows the icon's
  // pixels, so it must not outlive this call.
  if (!window_ || icon.width <= 0 || icon.height <= 0) return;
  // Image packs 0xRRGGBBAA per pixel, which is SDL's RGBA8888.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height,
                                                      32, icon.width * 4, SDL_PIXELFORMAT_RGBA8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);  // SDL keeps its own copy
  SDL_FreeSurface(s);
}

}  // namespace eng
