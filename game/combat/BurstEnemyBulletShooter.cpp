/*
 * Replaces the single shot of an enemy gun with a routine that fires the base class's shot several
 * times.
 */
#include "game/combat/BurstEnemyBulletShooter.h"

#include "engine/time/Time.h"

namespace lf {

void BurstEnemyBulletShooter::VisitFields(FieldVisitor& v) {
  EnemyBulletShooter::VisitFields(v);
  Field(v, "burstInterval", burstInterval);
  Field(v, "bulletsPerBurst", bulletsPerBurst);
}

void BurstEnemyBulletShooter::ShootBullet() { StartRoutine(BurstCor(bulletsPerBurst, burstInterval)); }

// The wait after the last bullet runs too; nothing follows it.
Routine BurstEnemyBulletShooter::BurstCor(int bulletNum, float burstCooldown) {
  for (int i = 0; i < bulletNum; ++i) {
    EnemyBulletShooter::ShootBullet();
    float elapsed = 0.0f;
    // The wait ends on the first frame at or past the interval and the excess is dropped: 0.1 s at
    // 0.04 s frames becomes 0.12 s.
    while (elapsed < burstCooldown) {
      co_await NextFrame();
      elapsed += Time::DeltaTime();
    }
  }
}

}  // namespace lf
