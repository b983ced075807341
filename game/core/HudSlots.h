#pragma once
// HudSlots: the places on the HUD that a player reads, by what they show: the money total, and
// each upgrade's button with its price and level. The HUD fills them in as it is made; a tool
// that reads the screen (the bot) finds the HUD's pictures and labels through them instead of
// through object names a designer may change. Each slot names a component (a label, a button);
// a slot of a HUD that is gone names nothing alive.
#include <array>

#include "engine/scene/Object.h"

namespace lf {

struct HudSlots {
  struct Upgrade {
    const char* name = "";  // "damage", "armor" or "income"
    ObjectId button{};      // its face shows whether the money covers the price
    ObjectId price{};       // text label
    ObjectId level{};       // text label
  };

  ObjectId money{};  // text label
  std::array<Upgrade, 3> upgrades{};
};

}  // namespace lf
