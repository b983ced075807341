/*
 * Hands a hit's damage to the referenced health manager; with no manager there the hit does
 * nothing.
 */
#include "game/combat/EnemyHitBox.h"

#include "game/combat/EnemyHealthManager.h"

namespace lf {

void EnemyHitBox::VisitFields(FieldVisitor& v) { Field(v, "healthManager", healthManager); }

void EnemyHitBox::TakeDamage(int damage) {
  if (EnemyHealthManager* health = healthManager.Get()) health->TakeDamage(damage);
}

}  // namespace lf
