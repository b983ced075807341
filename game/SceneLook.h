#pragma once
// SceneLook: what the game's scene objects are to the tools that watch a run (the bot's eyes,
// the run report), so that those tools include no component of the game. It tells a thing by
// what it is in the game (a coin, a kill zone, a shot), answers for the health label a
// character or an enemy carries, and finds the few facts the report writes down: the enemy a
// part belongs to, an enemy's full health, the road chunk under the player.
#include <string>

namespace lf {

class GameObject;
class Scene;
class TextLabel;

class SceneLook {
 public:
  SceneLook() = delete;

  enum class Kind {
    Other,
    Player,        // the character the player steers
    ScreenCanvas,  // the screen's UI, read from its layout instead
    Enemy,
    Boss,
    Pickup,  // coins, armor, boosters
    Magnet,  // strips the armor: a pickup to stay clear of
    KillZone,
    Water,
    Shot,   // a bullet in flight
    Shell,  // a bullet that bursts where it lands
    Checkpoint,
    LevelEnd,
  };
  // The first that holds, in the order above: an enemy that carries a coin is an enemy.
  static Kind KindOf(const GameObject& object);
  // A stretch of road; it may be any of the kinds above too.
  static bool IsRoadChunk(const GameObject& object);

  // The health label over `character` (its object and its number), shown or hidden; nulls
  // without one.
  struct HealthLabel {
    const GameObject* object = nullptr;
    const TextLabel* number = nullptr;
  };
  static HealthLabel HealthLabelOf(const GameObject& character);

  // The enemy that `part` is or belongs to; null for anything else.
  static const GameObject* EnemyOf(const GameObject* part);
  // An enemy's health when whole; 0 for what has none.
  static int FullHealthOf(const GameObject& enemy);
  // The name of the road chunk the player stands on; empty off the road or without one.
  static std::string RoadChunkUnderPlayer(const Scene& scene);
};

}  // namespace lf
