/*
 * Fixes a run's start, end and change once in Capture; Sample then interpolates between them,
 * adding one whole change per earlier incremental loop.
 */
#include "engine/tween/value_tween.h"

#include <cmath>

namespace eng::tween::detail {

namespace {

float Wrap180(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

void ValueTween::Capture(const float* cur) {
  const int d = channel.Dims();
  const bool shortWay = channel.IsRotation() && rotateMode == RotateMode::Fast;
  for (int i = 0; i < d; ++i) {
    const float g = relative ? cur[i] + given[i] : given[i];
    if (!from) {
      float e = g, c = e - cur[i];
      // From 350 to 10, c = -340 wraps to 20 and the end becomes 370, past a full turn.
      if (shortWay) c = Wrap180(c), e = cur[i] + c;
      end[i] = e, change[i] = c;
    } else {
      end[i] = cur[i];
      float c = cur[i] - g;
      if (shortWay) c = Wrap180(c), end[i] = g + c;
      start[i] = g, change[i] = c;
    }
  }
}

bool ValueTween::Sample(float e, int64_t cycle, float* v) const {
  const int d = channel.Dims();
  // Copies the stored endpoints at 0 and 1, since start + change can miss end by rounding.
  const float* base = e == 0 ? start : e == 1 ? end : nullptr;
  for (int i = 0; i < d; ++i) v[i] = base ? base[i] : start[i] + change[i] * e;
  if (loopType == LoopType::Incremental && cycle > 0) {
    // A change of 5 on cycle 2 adds 10.
    for (int i = 0; i < d; ++i) v[i] += change[i] * static_cast<float>(cycle);
    return false;
  }
  // A rotation back at its start is its own quaternion, not one rebuilt from angles.
  return e == 0 && channel.IsRotation();
}

}  // namespace eng::tween::detail
