#pragma once
// Tweens of scene objects used by the battle, each bound to its object: the
// key is the transform or graphic (so tween::IsTweening(&obj) and
// tween::Kill(&obj) find them) and the object's life ends them.
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember::anim {

using eng::tween::Tween;

// Transform (world and local)
Tween Move(eng::Transform& t, eng::Vec3 worldEnd, float duration);
Tween MoveY(eng::Transform& t, float worldY, float duration);
Tween Scale(eng::Transform& t, eng::Vec3 end, float duration);
Tween LocalRotate(eng::Transform& t, eng::Vec3 eulerEnd, float duration);
Tween PunchLocalRotation(eng::Transform& t, eng::Vec3 punchEuler, float duration, int vibrato,
                         float elasticity);
Tween ShakePosition(eng::Transform& t, float duration, eng::Vec3 strength, int vibrato,
                    float randomness, bool snapping, bool fadeOut);
// Rectangle
Tween AnchorPos(eng::Transform& t, eng::Vec2 end, float duration);
Tween SizeDelta(eng::Transform& t, eng::Vec2 end, float duration);
// Graphics
Tween ColorTo(eng::Graphic& g, eng::Color end, float duration);
Tween FadeTo(eng::Graphic& g, float alpha, float duration);
Tween FillTo(eng::UIImage& img, float end, float duration);

// The key and life of an object, for tweens built by hand.
template <class T>
void Bind(Tween& tw, T& obj) {
  tw.SetTarget(static_cast<const void*>(&obj), obj.weak_from_this());
}

}  // namespace ember::anim
