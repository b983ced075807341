#pragma once
// RunState: what the running scene publishes for the tools that watch a run (the run report,
// the bot), so that they need no component's header: money, bought levels, the gun's damage,
// health and its maximum, and where the HUD's slots are. The components that own each value
// write it here as it changes, and set it as they are created; tools only read it.
//
// It lives in VarSaver::Run, the one place to read it from. The values come from four objects
// that the scene creates at different points of its load, so no one of them can own it; and
// VarSaver is where the game already hands values from one component to another. It outlives
// a scene like every VarSaver value, but what it holds is the running scene's: a reload's new
// components write their values again as they are created, and `economy` tells one scene from
// the next.
#include "engine/scene/Object.h"
#include "game/core/HudSlots.h"

namespace lf {

struct RunState {
  // The object whose money and levels these are (the money manager's): a new one is a new
  // scene, and none alive means the scene keeps no money.
  ObjectId economy{};
  int money = 0;
  int damageLevel = 0;
  int armorLevel = 0;
  int incomeLevel = 0;
  // The gun's damage per second and the health's maximum, as last announced on the bus.
  int gunDamage = 0;
  int maxHealth = 0;
  int health = 0;
  // Written by the HUD (the overlay).
  HudSlots hud;
};

}  // namespace lf
