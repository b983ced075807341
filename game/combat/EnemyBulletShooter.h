#pragma once
// EnemyBulletShooter: an enemy's gun, off until the enemy's detector switches it on and off
// again from the enemy's death. Its bullet damage is not the template's: the enemy's
// initialisation sets it from the player's maximum armor, so enemy bullets grow with the armor.
//
// This is the part of the gun that the rest of the enemy uses (EnemyController, EnemyDetector):
// switching it, its damage, and the designer-set fields of every enemy gun. The firing itself
// (the countdown and ShootBullet, with its burst and ballistic kinds) belongs to the gun's own
// lifecycle hooks.
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

namespace lf {

class EnemyBulletShooter : public Component {
  LF_COMPONENT(EnemyBulletShooter)
 public:
  TemplateRef bulletPrefab;  // a BulletController template
  float bulletSpeed = 0.0f;
  float bulletLifeTime = 0.0f;
  int bulletDamage = 0;  // replaced by Initialize
  LayerMask damageLayerMask;
  LayerMask interactionLayerMask;
  float damageMultiplier = 1.0f;
  float cooldown = 0.0f;  // seconds between shots
  bool randomShootingStartTime = false;
  ObjectRef muzzleTransform;

  void VisitFields(FieldVisitor& v) override;

  void SetActive(bool isActive) { _isActive = isActive; }
  bool IsActive() const { return _isActive; }

  // bulletDamage = damageMultiplier x (playerArmor / 5 + 1): the division whole, the product
  // single precision, truncated toward zero.
  void Initialize(int playerArmor);
  int GetDamage() const { return bulletDamage; }

 protected:
  bool _isActive = false;
  float _cd = 0.0f;  // seconds left until the next shot
};

}  // namespace lf
