#pragma once
// Tween shortcuts for transforms, UI rectangles, graphics, groups and audio
// sources. Each tween is keyed to the object it animates (the transform or
// component address, for tween::IsTweening / tween::Kill) and dies silently
// with it. They autoplay like every tween; put them in a sequence to time them.
//
//   tween::AnchorPos(card->transform(), {0, 120}, 0.4f).SetEase(Ease::OutSine);
//   tween::Fade(*glow, 1, 0.4f);
//   tween::IsTweening(&transform());
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng {
class Transform;
class Graphic;
class UIImage;
class UIGroup;
class AudioSource;
}  // namespace eng

namespace eng::tween {

// ---- positions (world = screen for an overlay canvas)
Tween Move(Transform& t, Vec3 end, float duration);
Tween MoveY(Transform& t, float endY, float duration);
Tween LocalMove(Transform& t, Vec3 end, float duration);
Tween LocalMoveX(Transform& t, float endX, float duration);

// ---- rectangle part
Tween AnchorPos(Transform& t, Vec2 end, float duration);
Tween AnchorPosX(Transform& t, float endX, float duration);
Tween AnchorPosY(Transform& t, float endY, float duration);
// Depth included.
Tween AnchorPos3D(Transform& t, Vec3 end, float duration);
Tween SizeDelta(Transform& t, Vec2 end, float duration);

// ---- scale and rotation
Tween Scale(Transform& t, Vec3 end, float duration);
Tween Scale(Transform& t, float end, float duration);  // every axis
// Euler degrees; Fast takes each angle the short way round.
Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Along the shortest arc between the two orientations.
Tween RotateQuaternion(Transform& t, Quat end, float duration);
Tween LocalRotateQuaternion(Transform& t, Quat end, float duration);

// ---- punches and shakes (of the local values; they end exactly where they began)
Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchAnchorPos(Transform& t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeAnchorPos(Transform& t, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                     bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vec3 strengthEuler, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// ---- graphics (images, text, polylines), groups, sound
Tween ColorTo(Graphic& g, Color end, float duration);  // alpha included
Tween Fade(Graphic& g, float alpha, float duration);
Tween FillAmount(UIImage& img, float end, float duration);  // stays within [0, 1]
Tween Fade(UIGroup& group, float alpha, float duration);
Tween Volume(AudioSource& source, float end, float duration);

}  // namespace eng::tween
