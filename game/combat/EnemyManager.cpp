/*
 * Keeps the latest announced player stats and hands them to an enemy when its spawn event arrives.
 * The change handlers just store a value, so they do not rescale enemies already initialised.
 */
#include "game/combat/EnemyManager.h"

#include "game/combat/EnemyController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

namespace lf {

void EnemyManager::Awake() {
  Own(EventManager::AddListener<PlayerDamageChangeEvent, &EnemyManager::OnPlayerDamageChange>(this));
  Own(EventManager::AddListener<PlayerMaxArmorChangeEvent, &EnemyManager::OnPlayerMaxArmorChange>(this));
  Own(EventManager::AddListener<LevelSpeedChangeEvent, &EnemyManager::OnSpeedChange>(this));
  Own(EventManager::AddListener<EnemySpawnedEvent, &EnemyManager::OnEnemySpawned>(this));
}

void EnemyManager::OnPlayerDamageChange(PlayerDamageChangeEvent& obj) { _playerDamage = obj.Damage; }

void EnemyManager::OnPlayerMaxArmorChange(PlayerMaxArmorChangeEvent& obj) { _playerMaxArmor = obj.MaxArmor; }

void EnemyManager::OnSpeedChange(LevelSpeedChangeEvent& obj) { _playerSpeed = obj.Speed; }

void EnemyManager::OnEnemySpawned(EnemySpawnedEvent& obj) {
  // A stat not announced yet is still 0 here, so its event has to come before the first enemy's.
  if (EnemyController* enemy = obj.EnemyController.Get())
    enemy->Initialize(_playerDamage, _playerMaxArmor, _playerSpeed);
}

}  // namespace lf
