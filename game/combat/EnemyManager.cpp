/*
 * Caches the latest player stats from events and applies them to each enemy as it is announced.
 * Later stat changes do not reach enemies already initialised. A stat not yet announced counts as
 * 0, so an ordinary enemy would get health 0 and bullet damage equal to its multiplier.
 */
#include "game/combat/EnemyManager.h"

#include "game/combat/EnemyController.h"
#include "game/core/GameEvents.h"

namespace lf {

void EnemyManager::Awake() {
  _subscriptions.Add<PlayerDamageChangeEvent, &EnemyManager::OnPlayerDamageChange>(this);
  _subscriptions.Add<PlayerMaxArmorChangeEvent, &EnemyManager::OnPlayerMaxArmorChange>(this);
  _subscriptions.Add<LevelSpeedChangeEvent, &EnemyManager::OnSpeedChange>(this);
  _subscriptions.Add<EnemySpawnedEvent, &EnemyManager::OnEnemySpawned>(this);
}

void EnemyManager::OnDestroy() { _subscriptions.RemoveAll(); }

void EnemyManager::OnPlayerDamageChange(PlayerDamageChangeEvent& obj) { _playerDamage = obj.Damage; }

void EnemyManager::OnPlayerMaxArmorChange(PlayerMaxArmorChangeEvent& obj) { _playerMaxArmor = obj.MaxArmor; }

void EnemyManager::OnSpeedChange(LevelSpeedChangeEvent& obj) { _playerSpeed = obj.Speed; }

void EnemyManager::OnEnemySpawned(EnemySpawnedEvent& obj) {
  if (EnemyController* enemy = obj.EnemyController.Get())
    enemy->Initialize(_playerDamage, _playerMaxArmor, _playerSpeed);
}

}  // namespace lf
