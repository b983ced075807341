/*
 * Tracks health and total damage separately, refreshing the optional label at start and after each
 * hit.
 */
#include "game/combat/PracticeTarget.h"

namespace lf {

void PracticeTarget::Start() {
  if (healthIndicator) healthIndicator->UpdateHealth(health);
}

void PracticeTarget::TakeDamage(int damage) {
  _damageTaken += damage;
  // Not clamped: from 100, four hits of 30 leave -20.
  health -= damage;
  if (healthIndicator) healthIndicator->UpdateHealth(health);
}

}  // namespace lf
