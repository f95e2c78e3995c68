#pragma once
// Easing curves: progress in [0, 1] to eased progress. Every curve returns
// exactly 0 at 0 and exactly 1 at 1; Back and Elastic leave [0, 1] between.
#include <cstdint>

namespace eng::tween {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// How far Back eases swing past their ends (the classic 10% overshoot).
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]. `overshoot` only affects the Back family.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

const char* EaseName(Ease ease);

}  // namespace eng::tween
