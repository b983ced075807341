/*
 * Gets a bullet from PlaceBullet and launches it as a ballistic shell with the gun's own speed,
 * lifetime, damage and masks.
 */
#include "game/combat/BallisticEnemyBulletShooter.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/BallisticExplosiveBulletController.h"

namespace lf {

void BallisticEnemyBulletShooter::ShootBullet() {
  GameObject* shot = PlaceBullet();
  if (!shot) return;
  if (auto* shell = shot->GetComponent<BallisticExplosiveBulletController>()) {
    shell->Initialize(bulletSpeed, bulletLifeTime, bulletDamage, interactionLayerMask, damageLayerMask);
    return;
  }
  if (!_wrongShellLogged)
    Log::Warning("BallisticEnemyBulletShooter: \"%s\" fires \"%s\", which is no ballistic shell; it is removed",
                 gameObject().Path().c_str(), bulletPrefab.name.c_str());
  // Kept per gun: later wrong shells are still destroyed, but without another warning.
  _wrongShellLogged = true;
  scene().Destroy(shot);
}

}  // namespace lf
