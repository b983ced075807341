#pragma once
// BossHealthManager: a boss's health, scaled to the player's damage by a whole multiplier of
// healthAddition plus a random part in [-healthOffset, healthOffset), and a death that also
// tells the track the boss is gone, so it can close the section.
//
//   Initialize   health = playerDamage x (R + healthAddition), integer arithmetic.
//   SafeDestroy  the enemy's death step (its death sequence, bounty and explosion, then the
//                label hidden), then BossDeathEvent; it runs once per boss, inside the killing
//                bullet's hit.
#include "game/combat/EnemyHealthManager.h"

namespace lf {

class BossHealthManager : public EnemyHealthManager {
  LF_COMPONENT(BossHealthManager)
 public:
  int healthOffset = 0;    // half-width of the random part of the multiplier
  int healthAddition = 1;  // the fixed part of the multiplier

  void VisitFields(FieldVisitor& v) override;
  void Initialize(int playerDamage, float playerSpeed) override;

 protected:
  void SafeDestroy() override;
};

}  // namespace lf
