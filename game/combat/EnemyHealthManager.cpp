/*
 * Start and Initialize set the health, TakeDamage lowers it until the death step runs, and a latch
 * keeps that step from running twice.
 */
#include "game/combat/EnemyHealthManager.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "game/combat/HealthIndicatorController.h"

namespace lf {

void EnemyHealthManager::VisitFields(FieldVisitor& v) {
  Field(v, "health", health);
  Field(v, "indicatorController", indicatorController);
}

void EnemyHealthManager::Start() { SetHealth(health); }

void EnemyHealthManager::Initialize(int playerDamage, float /*playerSpeed*/) {
  float factor = Random::Range(0.5f, 1.25f);
  // With playerDamage 10 the result lies from 5 to 12, as 12.5 rounds to the even 12.
  SetHealth(RoundHalfToEven(factor * static_cast<float>(playerDamage)));
  _maxHealth = health;
}

void EnemyHealthManager::TakeDamage(int damage) {
  SetHealth(SubtractSaturated(health, damage));
  if (health > 0 || _isDead) return;
  // Latched before the death step, so damage dealt from inside an EnemyDeathEvent handler returns
  // above instead of raising the event again.
  _isDead = true;
  SafeDestroy();
}

void EnemyHealthManager::SetHealth(int value) {
  health = value;
  if (HealthIndicatorController* indicator = indicatorController.Get()) indicator->UpdateHealth(health);
}

void EnemyHealthManager::SafeDestroy() {
  EnemyDeathEvent.Raise();
  if (HealthIndicatorController* indicator = indicatorController.Get()) indicator->gameObject().SetActive(false);
}

}  // namespace lf
