#pragma once
// LaneChooser: picks the x the bot steers toward, from what lies on the road ahead. It weighs
// every candidate x across the reach: pickups it can get to in time pull, a magnet (which
// takes the armor) pushes, kill zones push hard
// once there is no time left to put off stepping out of their lane (and wall off the candidates
// beyond one that is too close to steer round), water pushes a little,
// shots are avoided where they will cross the player's line (shells falling in an arc, around
// where they will land), and so is the lane of an enemy about to pass, whose next shot would
// come from too close to dodge. Moving costs a little, so the bot
// keeps its line unless something is worth the move.
#include <span>

#include "engine/math/Types.h"

namespace lf {

struct RoadSighting {
  enum class Kind { Pickup, Magnet, KillZone, Water, Shot, Enemy };
  Kind kind = Kind::Pickup;
  Vec3 position{0.0f};      // world, centre of what is seen
  float halfWidth = 0.5f;   // half its extent across the road
  float halfLength = 0.5f;  // half its extent along the road
  Vec3 velocity{0.0f};      // world units per second, from the last two frames
  float fall = 0.0f;        // a shell's downward acceleration, from the last three frames
  float blast = 0.0f;       // a shell bursts: how far around its impact it hurts
};

class LaneChooser {
 public:
  struct Settings {
    float reach = 3.0f;          // the player's band, either side of x = 0
    float step = 0.25f;          // spacing of the candidates
    float horizon = 40.0f;       // how far ahead things are weighed
    float strafeSpeed = 9.0f;    // how fast the bot is willing to drag, units per second
    float bodyHalfWidth = 0.4f;  // the player's half width
  };

  LaneChooser() = default;
  explicit LaneChooser(Settings settings) : settings_(settings) {}

  // The x to steer toward, for a player at `player` (world) and the road moving toward it at
  // `roadSpeed` (units per second).
  float Choose(Vec3 player, float roadSpeed, std::span<const RoadSighting> seen) const;

  // The weight of one candidate x (higher is better); Choose takes the best.
  float Score(float x, Vec3 player, float roadSpeed, std::span<const RoadSighting> seen) const;

  const Settings& settings() const { return settings_; }

 private:
  float PickupScore(float x, Vec3 player, float roadSpeed, const RoadSighting& s) const;
  float ZoneScore(float x, Vec3 player, float roadSpeed, const RoadSighting& s, float weight) const;
  float ShotScore(float x, Vec3 player, const RoadSighting& s) const;
  float ShellScore(float x, Vec3 player, const RoadSighting& s) const;
  float EnemyScore(float x, Vec3 player, const RoadSighting& s) const;

  Settings settings_;
};

}  // namespace lf
