/*
 * Draws a table of offsets when a run is captured, then interpolates between neighbours, so
 * sampling itself involves no chance.
 */
#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/library.h"

namespace eng::tween::detail {

void ShakeTween::Capture(const float*) {
  swings = SwingsFor(vibrato);
  const int segs = swings;
  // One triple more than the swings: the first and last stay zero, so the shake leaves from and
  // returns to the start.
  keys.assign(static_cast<size_t>(segs + 1) * 3, 0.0f);
  float ang = Rand01() * 360.0f;
  for (int i = 1; i < segs; ++i) {
    // Each jump lands roughly opposite the last one, within `randomness`.
    if (i > 1) ang += 180.0f + (Rand01() * 2 - 1) * randomness;
    // With 5 swings the fading factors are 0.8, 0.6, 0.4 and 0.2.
    float m = fadeOut ? static_cast<float>(segs - i) / static_cast<float>(segs) : 1.0f;
    float r = ang * kDeg2Rad;
    float* k = &keys[static_cast<size_t>(i) * 3];
    k[0] = std::cos(r) * strength[0] * m;
    k[1] = std::sin(r) * strength[1] * m;
    k[2] = strength[2] * m * (i % 2 ? 1.0f : -1.0f) * (0.5f + 0.5f * Rand01());
  }
}

bool ShakeTween::Sample(float e, int64_t, float* v) const {
  const int d = channel.Dims();
  const float x = std::clamp(e, 0.0f, 1.0f);
  if (x <= 0 || x >= 1) {
    for (int i = 0; i < d; ++i) v[i] = start[i];
    return true;
  }
  float f = x * static_cast<float>(swings);
  // Rounding can bring `f` up to `swings` when x is just below 1; the cap keeps `b` inside the
  // table.
  int k = std::min(static_cast<int>(f), swings - 1);
  float fr = f - static_cast<float>(k);
  const float* a = &keys[static_cast<size_t>(k) * 3];
  const float* b = a + 3;
  for (int i = 0; i < d && i < 3; ++i) v[i] = start[i] + a[i] + (b[i] - a[i]) * fr;
  return false;
}

}  // namespace eng::tween::detail
