#pragma once
// How many frames `--speed X` runs per frame shown. A faster run plays more
// frames of the normal length rather than longer frames, so it plays exactly
// the game that speed 1 plays; fractional speeds carry the remainder on.
// A shown frame runs at most kMaxShownSteps of them, so a window stays
// responsive at any speed; what goes over is dropped, not owed.
namespace eng {

class FramePacer {
 public:
  // 4 s of game per shown frame in a window; a few milliseconds of headless steps.
  static constexpr int kMaxShownSteps = 240;
  // Frames nobody watches only keep the count an int.
  static constexpr int kMaxFixedSteps = 1 << 20;

  explicit FramePacer(float speed) : speed_(speed > 0 ? double(speed) : 1.0) {}

  struct Frames {
    int steps = 1;        // engine steps this time round (0: none)
    float scale = 1;      // each step's length as a multiple of the normal frame
    bool capped = false;  // the speed asked for more steps than a frame may run
  };
  // `fixedFrames`: frames of 1/60 s that nobody watches (headless,
  // offscreen): a slower run there simply steps less often. In a window a
  // speed below 1 is slow motion instead, since every shown frame needs a step.
  Frames Next(bool fixedFrames) {
    if (!fixedFrames && speed_ < 1) return {1, float(speed_)};
    owed_ += speed_;
    const double cap = fixedFrames ? kMaxFixedSteps : kMaxShownSteps;
    if (owed_ > cap) {
      owed_ = 0;
      return {int(cap), 1.0f, true};
    }
    const int n = int(owed_ + 1e-9);
    owed_ -= n;
    return {n, 1.0f};
  }

 private:
  double speed_;
  double owed_ = 0;
};

}  // namespace eng
