#pragma once
// Tweens stepped on their own, without an engine: frames of one length,
// scaled and unscaled time alike.
#include "engine/tween/tween.h"

namespace eng::test {

constexpr float kTweenFrame = 1.0f / 60.0f;

inline void TweenFrames(int n, float dt = kTweenFrame) {
  for (int i = 0; i < n; ++i) tween::UpdateAll(dt, dt);
}

}  // namespace eng::test
