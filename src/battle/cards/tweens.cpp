/*
 * Forwards the battle's tween calls to the engine's tween functions with their arguments
 * unchanged. The returned Tween is handed back unmodified, so callers can still chain easing or
 * loops on it, or append it to a sequence as Card::Flip does.
 */
#include "battle/cards/tweens.h"

#include "engine/ui/ui_tweens.h"

namespace ember::anim {

namespace tw = eng::tween;

Tween Move(eng::Transform& t, eng::Vec3 worldEnd, float duration) { return tw::Move(t, worldEnd, duration); }
Tween MoveY(eng::Transform& t, float worldY, float duration) { return tw::MoveY(t, worldY, duration); }
Tween Scale(eng::Transform& t, eng::Vec3 end, float duration) { return tw::Scale(t, end, duration); }
// Angles are in degrees: Card::Flip passes 90 about y to turn a card edge-on.
Tween LocalRotate(eng::Transform& t, eng::Vec3 eulerEnd, float duration) {
  return tw::LocalRotate(t, eulerEnd, duration);
}
Tween PunchLocalRotation(eng::Transform& t, eng::Vec3 punchEuler, float duration, int vibrato, float elasticity) {
  return tw::PunchRotation(t, punchEuler, duration, vibrato, elasticity);
}
Tween ShakePosition(eng::Transform& t, float duration, eng::Vec3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  return tw::ShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut);
}
Tween AnchorPos(eng::Transform& t, eng::Vec2 end, float duration) { return tw::AnchorPos(t, end, duration); }
Tween SizeDelta(eng::Transform& t, eng::Vec2 end, float duration) { return tw::SizeDelta(t, end, duration); }
Tween ColorTo(eng::Graphic& g, eng::Color end, float duration) { return tw::ColorTo(g, end, duration); }
Tween FadeTo(eng::Graphic& g, float alpha, float duration) { return tw::Fade(g, alpha, duration); }
// The end is a fraction of the full bar: Character::ModifyHealth passes 0.3 for 30 health out of
// 100.
Tween FillTo(eng::UIImage& img, float end, float duration) { return tw::FillAmount(img, end, duration); }

}  // namespace ember::anim
