#pragma once
// What the three tween kinds (value, punch, shake) share: the animated value,
// the ease and snapping. A kind says what its run starts from (Capture) and
// what value a point of the ease gives (Sample); the rest is common.
#include <functional>

#include "engine/tween/channel.h"
#include "engine/tween/ease.h"
#include "engine/tween/node.h"

namespace eng::tween::detail {

struct TweenNode : Node {
  // Library default unless SetEase says otherwise.
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  bool snapping = false;
  std::function<float(float)> curve;
  Channel channel;
  float start[4] = {};  // the value read when the run began, unless the kind says otherwise

  // Only value tweens have an end to make relative.
  virtual void SetRelative(bool relative) { (void)relative; }

  bool Begin() override;
  void EnterPoint(bool silent, Guard& g) override;
  void MoveInCycle(double p1, bool silent, Guard& g) override;
  void ShowStart() override;
  void ShowPosition() override { ApplyTween(); }

  // Writes the value at the playhead.
  bool ApplyTween();
  // Writes the value for progress `t` of loop `cycle`.
  bool ApplyAt(float t, int64_t cycle);

 protected:
  // Keeps what the run starts from; `cur` is the value read at start, already in `start`.
  virtual void Capture(const float* cur) = 0;
  // Fills `v` for eased progress `e` of loop `cycle`. True: `v` is the start
  // value itself, written exactly (no snapping, a rotation's own quaternion).
  virtual bool Sample(float e, int64_t cycle, float* v) const = 0;

  // Swings (punch) or moves (shake) over the whole run; at least two.
  int SwingsFor(float vibrato) const;
};

}  // namespace eng::tween::detail
