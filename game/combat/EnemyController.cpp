/*
 * Announces an enemy, passes the player's stats to its health and gun, and plays out its death.
 * Initialize subscribes to the health manager's death event; that event leads to
 * OnEnemyDeathEvent, which ends by starting the routine that destroys the object. A missing health
 * manager, gun or effect controller only leaves out its own step.
 */
#include "game/combat/EnemyController.h"

#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyBulletShooter.h"
#include "game/combat/EnemyEffectController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void EnemyController::VisitFields(FieldVisitor& v) {
  Field(v, "enemyHealthManager", enemyHealthManager);
  Field(v, "enemyShooter", enemyShooter);
  Field(v, "enemyEffectController", enemyEffectController);
  Field(v, "enemyHitbox", enemyHitbox);
  Field(v, "bountyMultiplier", bountyMultiplier);
}

void EnemyController::Awake() {
  auto& evt = GameEventsHandler::Get().EnemySpawnedEvent;
  evt.EnemyController = this;
  EventManager::Broadcast(evt);
}

void EnemyController::Initialize(int playerDamage, int playerMaxArmor, float playerSpeed) {
  EnemyHealthManager* health = enemyHealthManager.Get();
  if (health) health->Initialize(playerDamage, playerSpeed);
  if (EnemyBulletShooter* gun = enemyShooter.Get()) gun->Initialize(playerMaxArmor);
  // The return comes after the gun's turn, so an enemy without a health manager still gets its gun
  // damage scaled.
  if (!health) return;
  _deathListener.Clear();  // initialised twice, the enemy still dies once
  _deathListener.Add(health->EnemyDeathEvent.Add([this] { OnEnemyDeathEvent(); }));
}

void EnemyController::OnEnemyDeathEvent() {
  if (EnemyBulletShooter* gun = enemyShooter.Get()) gun->SetActive(false);
  if (EnemyEffectController* effect = enemyEffectController.Get()) effect->DeathEffect();
  auto& evt = GameEventsHandler::Get().EnemyKilledEvent;
  evt.Transform = enemyHitbox;
  if (GameObject* hitbox = enemyHitbox.Get()) hitbox->SetActive(false);
  evt.Cost = Bounty();
  EventManager::Broadcast(evt);
  StartRoutine(DelayDestroy(kBodyStaySeconds));
}

int EnemyController::Bounty() const {
  const EnemyBulletShooter* gun = enemyShooter.Get();
  const EnemyHealthManager* health = enemyHealthManager.Get();
  float damage = gun ? static_cast<float>(gun->GetDamage()) : 0.0f;
  float maxHealth = health ? static_cast<float>(health->GetMaxHealth()) : 0.0f;
  // With bountyMultiplier 0.5, gun damage 5 and maximum health 25 the product is 62.5 and the
  // bounty 62. A missing gun or health manager counts as 0 and makes the bounty 0.
  return TruncateSaturated(bountyMultiplier * damage * maxHealth);
}

Routine EnemyController::DelayDestroy(float time) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    // Waiting before adding keeps the frame of the death itself out of the count.
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  scene().Destroy(&gameObject());
}

}  // namespace lf
