#pragma once
// Window-to-game mapping, free of SDL state so it can be tested on its own:
// the letterboxed portrait viewport, window points to logical screen pixels
// (origin bottom-left, y up), SDL key codes to the engine's, and the
// two-finger pinch that Ctrl + mouse wheel stands for.
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace eng::sdl {

// The game's picture keeps its portrait aspect inside any window.
constexpr int kAspectW = 1125;
constexpr int kAspectH = 2436;

// A rectangle in render-output pixels, origin top-left (SDL's convention).
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Viewport&) const = default;
};

// The largest rectangle of aspect aw:ah centred in an output of outW x outH.
Viewport ComputeLetterbox(int outW, int outH, int aw = kAspectW, int ah = kAspectH);

// The default window: `fraction` of the display's height, portrait aspect.
void DefaultWindowSize(int displayH, int& w, int& h, float fraction = 0.9f);

// A point in window coordinates (SDL's points, origin top-left) to the game's
// screen pixels. `window` is the window size in points and `output` the
// render output in pixels (they differ on high-density displays).
Vec2 WindowToScreen(Vec2 windowPoint, Vec2 window, Vec2 output, const Viewport& vp);

inline InputEvent MakeEvent(InputEvent::Kind k, int id = 0, Vec2 position = {}) {
  return InputEvent{k, id, position, {}, {}};
}

// The engine's key code for an SDL key code, or -1 for keys the game ignores.
int MapKey(int sdlKey);

// Ctrl + wheel becomes an ordinary two-finger pinch (fingers 100 and 101 either
// side of the mouse), spread over frames as a real one is: the fingers land,
// move while the wheel turns, and lift shortly after it stops or Ctrl is let go.
class WheelPinch {
 public:
  static constexpr int kFingerA = 100;
  static constexpr int kFingerB = 101;
  float startGap = 240;       // pixels between the fingers when they land
  float notchFactor = 1.12f;  // gap change per wheel notch away from the user
  float minGap = 24, maxGap = 6000;
  double releaseAfter = 0.25; // seconds without wheel before the fingers lift

  // One wheel event of `notches` (positive away from the user) at `at`.
  void Wheel(float notches, Vec2 at, double now);
  // Called once per frame: appends the touch events of this frame.
  void Tick(double now, bool ctrlHeld, std::vector<InputEvent>& out);
  bool active() const { return down_ || pending_; }
  float gap() const { return gap_; }

 private:
  void Emit(InputEvent::Kind k, std::vector<InputEvent>& out) const;
  bool pending_ = false, down_ = false;
  Vec2 centre_;
  float gap_ = 0, target_ = 0;
  double lastWheel_ = 0;
};

}  // namespace eng::sdl
