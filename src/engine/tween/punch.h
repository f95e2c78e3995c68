#pragma once
// A punch: swings around the start value toward `amount` and back, dying
// away, and ends exactly on the start value.
#include "engine/tween/tween_node.h"

namespace eng::tween::detail {

struct PunchTween final : TweenNode {
  float amount[4] = {};
  float vibrato = 10;    // swings per second
  float elasticity = 1;  // how far it swings past the start on the way back
  int swings = 2;

  void Recycle() override { RecycleAs(this); }

 protected:
  void Capture(const float* cur) override;
  bool Sample(float e, int64_t cycle, float* v) const override;
};

}  // namespace eng::tween::detail
