/*
 * Adds a decaying sine to the captured start value, scaled by `amount` per component.
 */
#include "engine/tween/punch.h"

#include <algorithm>
#include <cmath>

namespace eng::tween::detail {

namespace {

float PunchShape(float x, int swings, float elasticity) {
  if (x <= 0 || x >= 1) return 0;
  float s = std::sin(kPi * static_cast<float>(swings) * x);
  // Only the return swings are scaled: with swings 2 and elasticity 0.5, x = 0.25 gives 0.75 and x
  // = 0.75 gives -0.125.
  if (s < 0) s *= elasticity;
  return s * (1 - x);
}

}  // namespace

void PunchTween::Capture(const float*) { swings = SwingsFor(vibrato); }

bool PunchTween::Sample(float e, int64_t, float* v) const {
  const float s = PunchShape(std::clamp(e, 0.0f, 1.0f), swings, elasticity);
  for (int i = 0, d = channel.Dims(); i < d; ++i) v[i] = start[i] + amount[i] * s;
  return s == 0;
}

}  // namespace eng::tween::detail
