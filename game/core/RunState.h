#pragma once
// RunState: what the running scene publishes for the tools that watch a run, so that they need
// no component's header: money, bought levels, the gun's damage, health and its maximum (read by
// the run report), and where the HUD's slots are (read by the bot, which takes its numbers from
// what those labels show, never from the values here). The component that owns each value
// writes it here as it changes, and as it is created; tools only read it.
//
// It lives in VarSaver::Run(), the one place to read it from. Its writers sit on several objects
// (the HUD's money manager and overlay, the player's health and weapon managers) that the scene
// creates at different points of its load, so none of them can own it; and VarSaver is where
// the game already hands values from one component to another. It outlives a scene like every
// VarSaver value, but what it holds is the running scene's: a reload's new components write
// their values again as they are created, and `economy` tells one scene from the next.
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
