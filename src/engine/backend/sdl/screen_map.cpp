/*
 * Places the game's picture in a window, converts points and key codes, and turns wheel notches
 * into touches. The free functions depend on their arguments alone, while WheelPinch keeps state
 * between frames: Wheel moves a target gap, and Tick emits at most one pair of touch events per
 * call to follow it.
 */
#include "engine/backend/sdl/screen_map.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace eng::sdl {

Viewport ComputeLetterbox(int outW, int outH, int aw, int ah) {
  Viewport v;
  if (outW <= 0 || outH <= 0 || aw <= 0 || ah <= 0) return v;
  // Compare in 64 bits: outW * ah overflows int on large outputs.
  if (int64_t(outW) * ah > int64_t(outH) * aw) {
    v.h = outH;
    v.w = std::max(1, int(std::lround(double(outH) * aw / ah)));
  } else {
    v.w = outW;
    v.h = std::max(1, int(std::lround(double(outW) * ah / aw)));
  }
  v.w = std::min(v.w, outW);
  v.h = std::min(v.h, outH);
  v.x = (outW - v.w) / 2;
  v.y = (outH - v.h) / 2;
  return v;
}

void DefaultWindowSize(int displayH, int& w, int& h, float fraction) {
  if (displayH <= 0) displayH = 1080;
  h = std::max(200, int(std::lround(displayH * fraction)));
  w = std::max(1, int(std::lround(double(h) * kAspectW / kAspectH)));
}

Vec2 WindowToScreen(Vec2 p, Vec2 window, Vec2 output, const Viewport& vp) {
  float sx = window.x > 0 ? output.x / window.x : 1;
  float sy = window.y > 0 ? output.y / window.y : 1;
  float px = p.x * sx, py = p.y * sy;
  // The viewport's bottom edge becomes y = 0. Points on the bars are not clamped and come out
  // negative or beyond the picture's size.
  return {px - float(vp.x), float(vp.y + vp.h) - py};
}

int MapKey(int k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: break;
  }
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key::F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return '1' + (k - SDLK_KP_1);
  if (k == SDLK_KP_0) return '0';
  if (k >= 32 && k < 127) return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
  return -1;
}

void WheelPinch::Wheel(float notches, Vec2 at, double now) {
  // The first notch fixes the centre until the fingers lift; later ones change the target alone,
  // so the pinch doesn't follow the mouse.
  if (!down_ && !pending_) {
    pending_ = true;
    centre_ = at;
    gap_ = target_ = startGap;
  }
  // Notches multiply, so three of them take 240 to about 337 and three back return it, unless a
  // limit was hit.
  if (std::isfinite(notches)) target_ = std::clamp(target_ * std::pow(notchFactor, notches), minGap, maxGap);
  lastWheel_ = now;
}

void WheelPinch::Emit(InputEvent::Kind k, std::vector<InputEvent>& out) const {
  out.push_back(MakeEvent(k, kFingerA, centre_ - Vec2(gap_ / 2, 0)));
  out.push_back(MakeEvent(k, kFingerB, centre_ + Vec2(gap_ / 2, 0)));
}

void WheelPinch::Tick(double now, bool ctrlHeld, std::vector<InputEvent>& out) {
  if (pending_) {
    // The fingers land on their own frame so the pinch starts from a known gap.
    pending_ = false;
    down_ = true;
    Emit(InputEvent::Kind::TouchDown, out);
    return;
  }
  if (!down_) return;
  // Wheel events since the last frame merge into one move. It goes out before any lift, so the
  // last notch counts even if Ctrl is already up.
  if (target_ != gap_) {
    gap_ = target_;
    Emit(InputEvent::Kind::TouchMove, out);
    return;
  }
  if (!ctrlHeld || now - lastWheel_ >= releaseAfter) {
    down_ = false;
    Emit(InputEvent::Kind::TouchUp, out);
  }
}

}  // namespace eng::sdl
