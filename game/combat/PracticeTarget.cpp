/*
 * Counts hits against a health number that may run below zero, saturating both totals at the int
 * limits rather than wrapping.
 */
#include "game/combat/PracticeTarget.h"

#include "engine/math/Saturating.h"

namespace lf {

void PracticeTarget::Start() {
  if (healthIndicator) healthIndicator->UpdateHealth(health);
}

void PracticeTarget::TakeDamage(int damage) {
  _damageTaken = AddSaturated(_damageTaken, damage);
  health = SubtractSaturated(health, damage);
  if (healthIndicator) healthIndicator->UpdateHealth(health);
}

}  // namespace lf
