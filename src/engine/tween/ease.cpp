/*
 * Turns a tween's linear progress t into an eased fraction, where 0 is the start value and 1 the
 * end value. Evaluate pins the ends and then picks one formula per curve, with helpers for the
 * polynomial and bounce families. Back and Elastic curves leave the 0 to 1 range on the way, so
 * callers must not assume a bounded result.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace eng::tween {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
  constexpr float kScale = 7.5625f, kDivisor = 2.75f;
  if (t < 1 / kDivisor) return kScale * t * t;
  if (t < 2 / kDivisor) {
    t -= 1.5f / kDivisor;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kDivisor) {
    t -= 2.25f / kDivisor;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kDivisor;
  return kScale * t * t + 0.984375f;
}

float Pow(float b, int e) {
  float r = 1;
  while (e-- > 0) r *= b;
  return r;
}

// InOut of the polynomial family of degree k.
float InOutPoly(float t, int k) {
  // The factor makes both halves meet at 0.5. With k = 3, t = 0.25 gives 4 * 0.015625 = 0.0625,
  // and t = 0.75 gives the mirrored 0.9375.
  if (t < 0.5f) return Pow(2, k - 1) * Pow(t, k);
  return 1 - Pow(-2 * t + 2, k) / 2;
}

}  // namespace

// `s` sets the overshoot of the three Back curves and is ignored by the others; at 0 they become
// plain cubics. A NaN t fails the first test and yields 0.
float Evaluate(Ease e, float t, float s) {
  // The ends are pinned so that every tween lands exactly on its values.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPoly(t, 2);
    case Ease::InCubic: return Pow(t, 3);
    case Ease::OutCubic: return 1 - Pow(1 - t, 3);
    case Ease::InOutCubic: return InOutPoly(t, 3);
    case Ease::InQuart: return Pow(t, 4);
    case Ease::OutQuart: return 1 - Pow(1 - t, 4);
    case Ease::InOutQuart: return InOutPoly(t, 4);
    case Ease::InQuint: return Pow(t, 5);
    case Ease::OutQuint: return 1 - Pow(1 - t, 5);
    case Ease::InOutQuint: return InOutPoly(t, 5);
    // Near t = 0 this is still about 0.001, so the pinned start hides a tiny step.
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so s is enlarged to make up for it: with s = 1.70158
      // both this curve and InBack dip about 0.1 below 0.
      float c = s * 1.525f;
      if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The 10.75 shift puts the sine at -1 when t = 1, so the curve arrives at exactly 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float kPeriod = 2 * kPi / 4.5f;
      if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kPeriod)) / 2;
      return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kPeriod) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 the first half gives (1 - OutBounce(0.5)) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

const char* EaseName(Ease e) {
  // Indexed by the enum's number, so the order here must follow Ease exactly.
  static const char* const kNames[kEaseCount] = {
      "Linear",     "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",
      "InOutQuad",  "InCubic",    "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",
      "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InExpo",     "OutExpo",
      "InOutExpo",  "InCirc",     "OutCirc",      "InOutCirc",  "InBack",     "OutBack",
      "InOutBack",  "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce"};
  int i = static_cast<int>(e);
  return (i >= 0 && i < kEaseCount) ? kNames[i] : "?";
}

}  // namespace eng::tween
