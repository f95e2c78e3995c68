/*
 * Wraps the generic tween builders in typed shortcuts, each supplying a getter for the start value
 * and a setter for every step. The captureless lambdas receive the animated object as an argument
 * instead of holding a pointer to it. Single-axis versions re-read the other axes on each write,
 * so they can run beside a tween or game code that moves those axes. Quaternion rotations take
 * another path: a 0 to 1 progress tween whose setter interpolates between a stored start and the
 * end.
 */
#include "engine/ui/ui_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/tween/bind.h"
#include "engine/ui/ui.h"

namespace eng::tween {

namespace {

// Spherical interpolation between unit quaternions: the weights come from the angle between them,
// which keeps the turning speed even. For a 90 degree turn dot is about 0.707 and theta 45
// degrees, so at t = 0.5 both weights are sin(22.5) / sin(45), about 0.541.
Quat Slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {  // the shorter way round
    // A quaternion and its negation are the same orientation, so flipping b changes the route but
    // not the destination.
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal orientations make sin(theta) almost zero, and dividing by it would lose precision
  // or give NaN. Plain linear weights are close enough at such small angles.
  if (dot > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(std::min(dot, 1.0f));
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  // Linear weights give a result slightly shorter than 1, and rounding adds drift, so it is scaled
  // back to unit length. A zero length cannot be divided by and falls back to b.
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return len > 0 ? Quat{q.x / len, q.y / len, q.z / len, q.w / len} : b;
}

// A quaternion tween as a progress tween: the library reads the getter once,
// when the tween starts, which is where the start orientation is taken.
template <class Get, class Set>
Tween SlerpOn(Transform& t, Get get, Set set, Quat end, float duration) {
  // Shared by both lambdas: the getter fills it at the start and the setter reads it on later
  // steps. It has to be on the heap because this function has returned by then.
  auto from = std::make_shared<Quat>();
  Transform* p = &t;
  // From k = 1 on, the setter writes `end` itself, so the final orientation carries no rounding
  // error and an ease that overshoots does not turn past it.
  return ToOn<float>(
      p, [from, get](Transform& x) { *from = get(x); return 0.0f; },
      [from, set, end](Transform& x, float k) { set(x, k >= 1 ? end : Slerp(*from, end, k)); }, 1.0f, duration);
}

}  // namespace

// ---- positions

Tween Move(Transform& t, Vec3 end, float duration) {
  // Writes all three world axes on every step, so a MoveY on the same transform would compete with
  // it for y.
  return ToOn<Vec3>(&t, [](Transform& x) { return x.position(); }, [](Transform& x, Vec3 v) { x.SetPosition(v); },
                    end, duration);
}

Tween MoveY(Transform& t, float endY, float duration) {
  return ToOn<float>(
      &t, [](Transform& x) { return x.position().y; },
      [](Transform& x, float v) {
        // Takes x and z as they are now, not as they were at the start, so sideways movement
        // during the tween is kept.
        Vec3 p = x.position();
        x.SetPosition({p.x, v, p.z});
      },
      endY, duration);
}

Tween LocalMove(Transform& t, Vec3 end, float duration) {
  return ToOn<Vec3>(&t, [](Transform& x) { return x.localPosition(); },
                    [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }, end, duration);
}

Tween LocalMoveX(Transform& t, float endX, float duration) {
  return ToOn<float>(
      &t, [](Transform& x) { return x.localPosition().x; },
      [](Transform& x, float v) {
        // Same rule as MoveY, in the parent's space: y and z are read afresh on each step.
        Vec3 p = x.localPosition();
        x.SetLocalPosition({v, p.y, p.z});
      },
      endX, duration);
}

// ---- rectangle part

Tween AnchorPos(Transform& t, Vec2 end, float duration) {
  return ToOn<Vec2>(&t, [](Transform& x) { return x.anchoredPosition(); },
                    [](Transform& x, Vec2 v) { x.SetAnchoredPosition(v); }, end, duration);
}

// Pairs with AnchorPosY: each writes back the other's current coordinate, so the two can run
// together with different eases or durations.
Tween AnchorPosX(Transform& t, float endX, float duration) {
  return ToOn<float>(
      &t, [](Transform& x) { return x.anchoredPosition().x; },
      [](Transform& x, float v) { x.SetAnchoredPosition({v, x.anchoredPosition().y}); }, endX, duration);
}

Tween AnchorPosY(Transform& t, float endY, float duration) {
  return ToOn<float>(
      &t, [](Transform& x) { return x.anchoredPosition().y; },
      [](Transform& x, float v) { x.SetAnchoredPosition({x.anchoredPosition().x, v}); }, endY, duration);
}

Tween AnchorPos3D(Transform& t, Vec3 end, float duration) {
  return ToOn<Vec3>(&t, [](Transform& x) { return x.anchoredPosition3D(); },
                    [](Transform& x, Vec3 v) { x.SetAnchoredPosition3D(v); }, end, duration);
}

Tween SizeDelta(Transform& t, Vec2 end, float duration) {
  return ToOn<Vec2>(&t, [](Transform& x) { return x.sizeDelta(); }, [](Transform& x, Vec2 v) { x.SetSizeDelta(v); },
                    end, duration);
}

// ---- scale and rotation

Tween Scale(Transform& t, Vec3 end, float duration) {
  return ToOn<Vec3>(&t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.SetLocalScale(v); },
                    end, duration);
}

// Each axis starts from its own current scale, so an uneven scale evens out on the way: (1, 2, 1)
// towards 3 is (2, 2.5, 2) at half progress.
Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

// Drives the world rotation, so the end angles hold whatever the parent's orientation. LocalRotate
// is the one to use when the object should keep turning with its parent.
Tween Rotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  return RotateOn(
      &t, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quat q) { x.SetRotation(q); }, endEuler,
      duration, mode);
}

Tween LocalRotate(Transform& t, Vec3 endEuler, float duration, RotateMode mode) {
  return RotateOn(
      &t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quat q) { x.SetLocalRotation(q); },
      endEuler, duration, mode);
}

// Has no RotateMode: an end quaternion stores an orientation and no number of turns, so a full
// spin needs the Euler versions.
Tween RotateQuaternion(Transform& t, Quat end, float duration) {
  return SlerpOn(
      t, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quat q) { x.SetRotation(q); }, end, duration);
}

Tween LocalRotateQuaternion(Transform& t, Quat end, float duration) {
  return SlerpOn(
      t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quat q) { x.SetLocalRotation(q); }, end,
      duration);
}

// ---- punches and shakes

Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return PunchOn<Vec3>(
      &t, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }, punch,
      duration, vibrato, elasticity);
}

// Works on the anchored position, while PunchPosition works on the local position. Both place the
// same object, so running them together makes them overwrite each other.
Tween PunchAnchorPos(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
  return PunchOn<Vec2>(
      &t, [](Transform& x) { return x.anchoredPosition(); },
      [](Transform& x, Vec2 v) { x.SetAnchoredPosition(v); }, punch, duration, vibrato, elasticity);
}

Tween PunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato, float elasticity) {
  return PunchRotationOn(
      &t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quat q) { x.SetLocalRotation(q); },
      punchEuler, duration, vibrato, elasticity);
}

Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return PunchOn<Vec3>(
      &t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.SetLocalScale(v); }, punch,
      duration, vibrato, elasticity);
}

Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  return ShakeOn<Vec3>(
      &t, [](Transform& x) { return x.localPosition(); }, [](Transform& x, Vec3 v) { x.SetLocalPosition(v); },
      duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  // The same strength goes to x, y and z, so depth shakes too; the Vec3 overload with z = 0 keeps
  // the shake flat.
  return ShakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween ShakeAnchorPos(Transform& t, float duration, Vec2 strength, int vibrato, float randomness, bool snapping,
                     bool fadeOut) {
  return ShakeOn<Vec2>(
      &t, [](Transform& x) { return x.anchoredPosition(); },
      [](Transform& x, Vec2 v) { x.SetAnchoredPosition(v); }, duration, strength, vibrato, randomness, snapping,
      fadeOut);
}

Tween ShakeRotation(Transform& t, float duration, Vec3 strengthEuler, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotationOn(
      &t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quat q) { x.SetLocalRotation(q); },
      duration, strengthEuler, vibrato, randomness, fadeOut);
}

// Offers no snapping option: the `false` below fills that argument of ShakeOn.
Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeOn<Vec3>(
      &t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.SetLocalScale(v); }, duration,
      strength, vibrato, randomness, false, fadeOut);
}

// ---- graphics, groups, sound

Tween ColorTo(Graphic& g, Color end, float duration) {
  // Changes `color` only. A button writes its state to tintColor, so a colour tween and a press do
  // not overwrite each other.
  return ToOn<Color>(&g, [](Graphic& x) { return x.color; }, [](Graphic& x, Color c) { x.color = c; }, end, duration);
}

// Touches alpha alone, leaving red, green and blue free for other code. A ColorTo on the same
// graphic also writes alpha and would fight with it.
Tween Fade(Graphic& g, float alpha, float duration) {
  return ToOn<float>(&g, [](Graphic& x) { return x.color.a; }, [](Graphic& x, float a) { x.color.a = a; }, alpha,
                     duration);
}

// Clamped twice for different reasons: the end value, so that asking for 1.5 spreads the move to 1
// over the whole duration instead of arriving early, and each step, so that an overshooting ease
// stays in range.
Tween FillAmount(UIImage& img, float end, float duration) {
  return ToOn<float>(
      &img, [](UIImage& x) { return x.fillAmount; }, [](UIImage& x, float v) { x.fillAmount = Clamp01(v); },
      Clamp01(end), duration);
}

// Animates alpha only; interactable and blocksRaycasts keep their values, unlike UIGroup::Show,
// which sets all three at once. The clamp holds back an ease that overshoots.
Tween Fade(UIGroup& group, float alpha, float duration) {
  return ToOn<float>(
      &group, [](UIGroup& x) { return x.alpha; }, [](UIGroup& x, float a) { x.alpha = Clamp01(a); }, alpha,
      duration);
}

// Each written volume is held within 0..1, whatever the ease produces on the way.
Tween Volume(AudioSource& source, float end, float duration) {
  return ToOn<float>(
      &source, [](AudioSource& x) { return x.volume; }, [](AudioSource& x, float v) { x.volume = Clamp01(v); }, end,
      duration);
}

}  // namespace eng::tween
