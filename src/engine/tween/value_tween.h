#pragma once
// A tween from the value at its start to an end (To), or from a given start
// to the value at its start (From), for floats, vectors, colours and rotations.
#include "engine/tween/tween_node.h"

namespace eng::tween::detail {

struct ValueTween final : TweenNode {
  bool from = false;      // `given` is the start, the value read at start the end
  bool relative = false;  // `given` is an offset from the value read at start
  RotateMode rotateMode = RotateMode::Fast;
  float given[4] = {};  // the end (To) or start (From) as the caller gave it
  float end[4] = {}, change[4] = {};

  void SetRelative(bool r) override {
    if (!started) relative = r;
  }
  void Recycle() override { RecycleAs(this); }

 protected:
  void Capture(const float* cur) override;
  bool Sample(float e, int64_t cycle, float* v) const override;
};

}  // namespace eng::tween::detail
