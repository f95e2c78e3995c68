#pragma once
// The value a tween animates, reached through its getter and setter and
// handled as up to four floats (rotations as Euler degrees).
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng::tween::detail {

// Up to four floats as the animated value's own type.
template <class T>
T Pack(const float* v);
template <>
inline float Pack<float>(const float* v) { return v[0]; }
template <>
inline Vec2 Pack<Vec2>(const float* v) { return {v[0], v[1]}; }
template <>
inline Vec3 Pack<Vec3>(const float* v) { return {v[0], v[1], v[2]}; }
template <>
inline Color Pack<Color>(const float* v) { return {v[0], v[1], v[2], v[3]}; }

class Channel {
 public:
  template <class T>
  void Bind(Getter<T> get, Setter<T> set) {
    acc_.template emplace<Acc<T>>(Acc<T>{std::move(get), std::move(set)});
    dims_ = DimsOf(acc_.index());
  }

  // How many of the four floats carry the value.
  int Dims() const { return dims_; }
  bool IsRotation() const { return std::holds_alternative<Acc<Quat>>(acc_); }

  // Reads the current value; a rotation also remembers its quaternion.
  bool Read(float* out);
  // `exactStart`: a rotation goes back to the very quaternion last read.
  void Write(const float* v, bool exactStart) {
    std::visit(
        [&](auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, std::monostate>) {
          } else if constexpr (std::is_same_v<A, Acc<Quat>>) {
            if (a.set) a.set(exactStart ? startQuat_ : Quat::Euler({v[0], v[1], v[2]}));
          } else {
            using T = decltype(a.get());
            if (a.set) a.set(Pack<T>(v));
          }
        },
        acc_);
  }

 private:
  template <class T>
  struct Acc {
    Getter<T> get;
    Setter<T> set;
  };
  std::variant<std::monostate, Acc<float>, Acc<Vec2>, Acc<Vec3>, Acc<Color>, Acc<Quat>> acc_;
  static int DimsOf(size_t accIndex);
  int dims_ = 0;
  Quat startQuat_;
};

inline void Unpack(float v, float* o) { o[0] = v; }
inline void Unpack(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
inline void Unpack(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
inline void Unpack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }

}  // namespace eng::tween::detail
