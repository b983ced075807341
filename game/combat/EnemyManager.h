#pragma once
// EnemyManager: scales every new enemy to the player. It remembers the player's last announced
// damage, maximum armor and track speed, and initialises each enemy with them inside the
// enemy's announcement, so an enemy is scaled once, at its creation, to the stats of that
// moment. The scene creates it before the track manager (whose speed announcement comes only
// during its own creation) and before the first enemies: an enemy announced before the manager
// exists is never initialised.
//
//   Awake      subscribes to PlayerDamageChangeEvent, PlayerMaxArmorChangeEvent,
//              LevelSpeedChangeEvent and EnemySpawnedEvent.
#include "engine/scene/Component.h"

namespace lf {

class EnemySpawnedEvent;
class LevelSpeedChangeEvent;
class PlayerDamageChangeEvent;
class PlayerMaxArmorChangeEvent;

class EnemyManager : public Component {
  LF_COMPONENT(EnemyManager)
 public:
  void Awake() override;

  void OnPlayerDamageChange(PlayerDamageChangeEvent& obj);
  void OnPlayerMaxArmorChange(PlayerMaxArmorChangeEvent& obj);
  void OnSpeedChange(LevelSpeedChangeEvent& obj);
  void OnEnemySpawned(EnemySpawnedEvent& obj);

  int PlayerDamage() const { return _playerDamage; }
  int PlayerMaxArmor() const { return _playerMaxArmor; }
  float PlayerSpeed() const { return _playerSpeed; }

 private:
  int _playerDamage = 0;
  int _playerMaxArmor = 0;
  float _playerSpeed = 0.0f;
};

}  // namespace lf
