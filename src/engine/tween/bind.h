#pragma once
// Helpers for object shortcuts: a tween keyed to a target and ended with it,
// so a shortcut is one line. The getter and setter may capture the object by
// raw pointer: the library checks `life` before every call to either.
//
//   Tween Fade(Image* img, float a, float d) {
//     return tween::ToOn(img, [](Image& i) { return i.color.a; },
//                        [](Image& i, float v) { i.color.a = v; }, a, d);
//   }
#include <memory>
#include <utility>

#include "engine/tween/tween.h"

namespace eng::tween {

// ---- on an object owned by a shared_ptr (key: its address; life: weak_from_this())

template <class O>
std::weak_ptr<const void> LifeOf(O* obj) {
  return obj->weak_from_this();
}

// `get(O&) -> T`, `set(O&, T)`.
template <class T, class O, class G, class S>
Tween ToOn(O* obj, G get, S set, T end, float duration) {
  return To<T>([obj, get] { return T(get(*obj)); }, [obj, set](T v) { set(*obj, v); }, end, duration)
      .SetTarget(obj, LifeOf(obj));
}

// `get(O&) -> Quat`, `set(O&, Quat)`.
template <class O, class G, class S>
Tween RotateOn(O* obj, G get, S set, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast) {
  return ToRotation([obj, get] { return Quat(get(*obj)); }, [obj, set](Quat q) { set(*obj, q); }, endEuler,
                    duration, mode)
      .SetTarget(obj, LifeOf(obj));
}

// `get(O&) -> T`, `set(O&, T)`, T is float, Vec2 or Vec3.
template <class T, class O, class G, class S>
Tween PunchOn(O* obj, G get, S set, T punch, float duration, int vibrato = 10, float elasticity = 1) {
  return Punch(Getter<T>([obj, get] { return T(get(*obj)); }), Setter<T>([obj, set](T v) { set(*obj, v); }),
               punch, duration, vibrato, elasticity)
      .SetTarget(obj, LifeOf(obj));
}

template <class O, class G, class S>
Tween PunchRotationOn(O* obj, G get, S set, Vec3 punchEuler, float duration, int vibrato = 10,
                      float elasticity = 1) {
  return PunchRotation([obj, get] { return Quat(get(*obj)); }, [obj, set](Quat q) { set(*obj, q); }, punchEuler,
                       duration, vibrato, elasticity)
      .SetTarget(obj, LifeOf(obj));
}

// T is Vec2 or Vec3.
template <class T, class O, class G, class S>
Tween ShakeOn(O* obj, G get, S set, float duration, T strength, int vibrato = 10, float randomness = 90,
              bool snapping = false, bool fadeOut = true) {
  return Shake(Getter<T>([obj, get] { return T(get(*obj)); }), Setter<T>([obj, set](T v) { set(*obj, v); }),
               duration, strength, vibrato, randomness, snapping, fadeOut)
      .SetTarget(obj, LifeOf(obj));
}

template <class O, class G, class S>
Tween ShakeRotationOn(O* obj, G get, S set, float duration, Vec3 strengthEuler, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true) {
  return ShakeRotation([obj, get] { return Quat(get(*obj)); }, [obj, set](Quat q) { set(*obj, q); }, duration,
                       strengthEuler, vibrato, randomness, fadeOut)
      .SetTarget(obj, LifeOf(obj));
}

}  // namespace eng::tween
