#pragma once
// EnemyBulletShooter: an enemy's gun, off until the enemy's detector switches it on and off
// again from the enemy's death. Its bullet damage is not the template's: the enemy's
// initialisation sets it from the player's maximum armor, so enemy bullets grow with the armor.
//
// It does no aiming: bullets leave the muzzle along its forward axis (a boss's aim turns the
// muzzle). One shot is one bullet here; the burst and ballistic kinds override ShootBullet.
//
//   Awake   primes the countdown: cooldown, or with randomShootingStartTime a random part of it
//           in [0, cooldown], so a group of enemies does not fire in step.
//   Update  while on: a frame with time left counts down; the next frame fires and primes the
//           countdown again with cooldown (overshoot dropped). Off holds the countdown where
//           it is; a cooldown of 0 or less fires every frame.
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
  void Awake() override;
  void Update() override;

  void SetActive(bool isActive) { _isActive = isActive; }
  bool IsActive() const { return _isActive; }

  // bulletDamage = damageMultiplier x (playerArmor / 5 + 1): the division whole, the product
  // single precision, truncated toward zero.
  void Initialize(int playerArmor);
  int GetDamage() const { return bulletDamage; }

 protected:
  // One shot.
  virtual void ShootBullet();
  // The bullet template placed at the muzzle, looking along its forward axis; null (and nothing
  // placed) when the template or the muzzle is missing.
  GameObject* PlaceBullet();

  bool _isActive = false;
  float _cd = 0.0f;  // seconds left until the next shot
};

}  // namespace lf
