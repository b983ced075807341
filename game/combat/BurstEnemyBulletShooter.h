#pragma once
// BurstEnemyBulletShooter: an enemy gun whose shot is a burst of bulletsPerBurst bullets,
// burstInterval seconds of game time apart. The gun's countdown restarts as a burst begins,
// so cooldown runs from the start of one burst to the start of the next, and bursts overlap
// when it is shorter than a burst. A burst that has begun runs to its end even when the gun
// is switched off at the enemy's death; it stops only with the gun's object.
#include "game/combat/EnemyBulletShooter.h"

namespace lf {

class BurstEnemyBulletShooter : public EnemyBulletShooter {
  LF_COMPONENT(BurstEnemyBulletShooter)
 public:
  float burstInterval = 0.1f;  // seconds between the bullets of one burst; 0 or less: all at once
  int bulletsPerBurst = 3;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void ShootBullet() override;

 private:
  Routine BurstCor(int bulletNum, float burstCooldown);
};

}  // namespace lf
