#include "engine/tween/channel.h"

namespace eng::tween::detail {

namespace {

template <class T>
T Pack(const float* v);
template <>
float Pack<float>(const float* v) { return v[0]; }
template <>
Vec2 Pack<Vec2>(const float* v) { return {v[0], v[1]}; }
template <>
Vec3 Pack<Vec3>(const float* v) { return {v[0], v[1], v[2]}; }
template <>
Color Pack<Color>(const float* v) { return {v[0], v[1], v[2], v[3]}; }

}  // namespace

int Channel::Dims() const {
  switch (acc_.index()) {
    case 1: return 1;  // float
    case 2: return 2;  // Vec2
    case 3: return 3;  // Vec3
    case 4: return 4;  // Color
    case 5: return 3;  // rotation, as Euler angles
    default: return 0;
  }
}

bool Channel::Read(float* out) {
  return std::visit(
      [&](auto& a) -> bool {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
          return false;
        } else if constexpr (std::is_same_v<A, Acc<Quat>>) {
          startQuat_ = a.get ? a.get() : Quat{};
          Unpack(startQuat_.EulerAngles(), out);
          return true;
        } else {
          using T = std::decay_t<decltype(a.get())>;
          Unpack(a.get ? a.get() : T{}, out);
          return true;
        }
      },
      acc_);
}

void Channel::Write(const float* v, bool exactStart) {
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

}  // namespace eng::tween::detail
