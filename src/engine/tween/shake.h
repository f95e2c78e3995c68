#pragma once
// A shake: jumps between random offsets within `strength`, each roughly
// opposite the last, and ends exactly on the start value.
#include <vector>

#include "engine/tween/tween_node.h"

namespace eng::tween::detail {

struct ShakeTween final : TweenNode {
  float strength[3] = {};
  float vibrato = 10;     // moves per second
  float randomness = 90;  // degrees a move may stray from the opposite of the last
  bool fadeOut = true;
  int swings = 2;
  std::vector<float> keys;  // the offsets, three per move, drawn when a run begins

  void Recycle() override { RecycleAs(this); }

 protected:
  void Capture(const float* cur) override;
  bool Sample(float e, int64_t cycle, float* v) const override;
};

}  // namespace eng::tween::detail
