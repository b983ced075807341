#pragma once
// SceneSight: what a player of the running scene can see after a frame, as the bot reads it.
// In the world: where the player's character stands and its health label, what lies on the
// road (pickups, kill zones, water, shots in flight, with their extent and motion), the markers
// that pass at checkpoints and level ends, enemies and bosses with their health labels, and
// how fast the road comes on. On the screen: the money label, the upgrade buttons with their
// face, price and level (found through the HUD's slots, VarSaver::Run().hud), and a full-screen
// panel with its buttons. Things are told apart by what they are (a coin, a zone, a shot: as
// SceneLook names them), never by the game's own bookkeeping; the screen shows what the labels
// say, never the numbers behind them.
//
// Look is called once per frame, after it; counts of events (markers passed, labels gone)
// are those of that frame only. A new scene (a reload) is seen as one and starts afresh.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/LaneChooser.h"
#include "engine/math/Types.h"
#include "engine/scene/Object.h"

namespace lf {

class GameObject;
class Scene;
class UiSystem;

class SceneSight {
 public:
  struct Upgrade {
    std::string path;          // of its button, for a click
    std::string name;          // its HUD slot's name ("damage", "armor", "income")
    Vec2 centre{0.0f};         // on the screen
    bool lit = false;          // its face shows it can be bought
    std::optional<int> cost;   // the number on its price label
    std::optional<int> level;  // the number on its level label
  };
  struct PanelButton {
    std::string path;
    Vec2 centre{0.0f};
  };

  // Reads the scene and the UI's last layout; `dt` is the frame's length in seconds.
  void Look(Scene& scene, const UiSystem& ui, float dt);

  bool NewScene() const { return newScene_; }
  bool HasPlayer() const { return hasPlayer_; }
  Vec3 Player() const { return player_; }
  // The number on the character's health label; empty while the label is hidden.
  std::optional<int> Health() const { return health_; }
  // The health label, shown before in this scene, has gone: the character is down.
  bool PlayerDown() const { return playerDown_; }
  // What lies on the road ahead, and the enemies still standing on it.
  const std::vector<RoadSighting>& Road() const { return road_; }
  // Units per second the road moved toward the player this frame; 0 while time stands still.
  float RoadSpeed() const { return roadSpeed_; }

  int CheckpointsPassed() const { return checkpointsPassed_; }
  int LevelEndsPassed() const { return levelEndsPassed_; }
  int Kills() const { return kills_; }
  int BossesKilled() const { return bossesKilled_; }
  bool BossInSight() const { return bossInSight_; }

  std::optional<int> Money() const { return money_; }
  const std::vector<Upgrade>& Upgrades() const { return upgrades_; }
  // A panel covering most of the screen is up; its buttons that can be pressed now.
  bool PanelShowing() const { return panelShowing_; }
  const std::vector<PanelButton>& PanelButtons() const { return panelButtons_; }

  // The whole number in a label's text, ignoring group separators and other words
  // ("1,250" is 1250, "Level 3" is 3, "-4" is -4); empty without digits.
  static std::optional<int> NumberIn(const std::string& text);

 private:
  struct Tracked {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    bool labelShown = false;
    uint64_t seenAt = 0;  // Look count when last seen
  };
  using Key = uint64_t;
  static Key KeyOf(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

  void Clear();
  void LookAtWorld(Scene& scene, float dt);
  void Visit(GameObject& object, float dt);
  void SeeRoadThing(GameObject& object, RoadSighting::Kind kind, float dt, bool shell = false);
  void SeeMarker(GameObject& object, int& passed);
  void SeeEnemy(GameObject& object, bool boss);
  void SeePlayer(GameObject& object);
  void SeeChunk(GameObject& object, float dt);
  void LookAtScreen(const UiSystem& ui);
  void Forget();

  ObjectId playerId_{};
  bool newScene_ = false;
  bool hasPlayer_ = false;
  Vec3 player_{0.0f};
  std::optional<int> health_;
  bool playerLabelSeen_ = false;
  bool playerDown_ = false;
  std::vector<RoadSighting> road_;
  float roadSpeed_ = 0.0f;
  bool roadSpeedSeen_ = false;
  int checkpointsPassed_ = 0;
  int levelEndsPassed_ = 0;
  int kills_ = 0;
  int bossesKilled_ = 0;
  bool bossInSight_ = false;
  std::optional<int> money_;
  std::vector<Upgrade> upgrades_;
  bool panelShowing_ = false;
  std::vector<PanelButton> panelButtons_;

  uint64_t looks_ = 0;
  // By object: where it was at the last look, and whether its label showed. Ordered maps, so
  // nothing about the run depends on where objects happen to live in memory.
  std::map<Key, Tracked> tracked_;
};

}  // namespace lf
