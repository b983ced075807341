/*
 * Rolls a boss's health from the player's damage, and announces its death after the base class has
 * finished its own death step.
 */
#include "game/combat/BossHealthManager.h"

#include "engine/math/Random.h"
#include "engine/math/Saturating.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void BossHealthManager::VisitFields(FieldVisitor& v) {
  EnemyHealthManager::VisitFields(v);
  Field(v, "healthOffset", healthOffset);
  Field(v, "healthAddition", healthAddition);
}

void BossHealthManager::Initialize(int playerDamage, float /*playerSpeed*/) {
  int random = Random::Range(-healthOffset, healthOffset);
  // With playerDamage 20, healthOffset 2 and healthAddition 5, a roll of -2 gives 60 and the top
  // roll of 1 gives 120.
  SetHealth(MultiplySaturated(playerDamage, AddSaturated(random, healthAddition)));
  _maxHealth = health;
}

void BossHealthManager::SafeDestroy() {
  EnemyHealthManager::SafeDestroy();
  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
}

}  // namespace lf
