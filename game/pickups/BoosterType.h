#pragma once
// BoosterType: the three timed boosters; a booster pickup draws one, the manager times it.
#include "engine/scene/Fields.h"

namespace lf {

enum class BoosterType : int { Speed = 0, Weapon = 1, Money = 2 };

inline constexpr int kBoosterTypeCount = 3;

template <>
struct EnumNames<BoosterType> {
  static constexpr const char* names[] = {"Speed", "Weapon", "Money"};
};

}  // namespace lf
