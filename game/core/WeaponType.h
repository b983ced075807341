#pragma once
// WeaponType: the kind of gun model the player holds; the animation picks its pose from it.
#include "engine/scene/Fields.h"

namespace lf {

enum class WeaponType : int { OneHanded, TwoHanded, MachineGun };

template <>
struct EnumNames<WeaponType> {
  static constexpr const char* names[] = {"OneHanded", "TwoHanded", "MachineGun"};
};

}  // namespace lf
