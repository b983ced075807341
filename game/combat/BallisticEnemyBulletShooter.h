#pragma once
// BallisticEnemyBulletShooter: an enemy gun that lobs arcing, exploding shells. The muzzle's
// upward tilt, bulletSpeed and the shell's gravityForce decide where a shell comes down. Its
// bullet template must carry a BallisticExplosiveBulletController (a content rule); a shell
// without one is removed as it appears, with one warning, rather than flying uninitialised.
#include "game/combat/EnemyBulletShooter.h"

namespace lf {

class BallisticEnemyBulletShooter : public EnemyBulletShooter {
  LF_COMPONENT(BallisticEnemyBulletShooter)

 protected:
  void ShootBullet() override;

 private:
  bool _wrongShellLogged = false;
};

}  // namespace lf
