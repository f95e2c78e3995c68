/*
 * Hands a bound value over as floats: Read visits the accessor Bind stored and unpacks what its
 * getter returns, or a default value when the getter is empty.
 */
#include "engine/tween/channel.h"

namespace eng::tween::detail {

// The cases follow the order of the alternatives in `acc_`; reordering the variant means
// renumbering them here.
int Channel::DimsOf(size_t accIndex) {
  switch (accIndex) {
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

}  // namespace eng::tween::detail
