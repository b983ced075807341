/*
 * Rolls a boss's health from the player's damage and announces its death after the ordinary enemy
 * death step.
 */
#include "game/combat/BossHealthManager.h"

#include "engine/math/Random.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void BossHealthManager::VisitFields(FieldVisitor& v) {
  EnemyHealthManager::VisitFields(v);
  Field(v, "healthOffset", healthOffset);
  Field(v, "healthAddition", healthAddition);
}

void BossHealthManager::Initialize(int playerDamage, float /*playerSpeed*/) {
  // With healthOffset 2 and healthAddition 5 the roll is -2 to 1, so the multiplier is 3 to 6 and
  // a playerDamage of 10 gives 30 to 60 health.
  int random = Random::Range(-healthOffset, healthOffset);
  SetHealth(playerDamage * (random + healthAddition));
  _maxHealth = health;
}

void BossHealthManager::SafeDestroy() {
  EnemyHealthManager::SafeDestroy();
  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
}

}  // namespace lf
