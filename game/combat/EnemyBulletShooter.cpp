/*
 * Counts down between shots, places a bullet at the muzzle and hands it its flight and damage
 * values. Update decides when to fire, the virtual ShootBullet what one shot is, and PlaceBullet
 * where it starts, so a kind of gun can change the shot and keep the timing.
 */
#include "game/combat/EnemyBulletShooter.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/combat/BulletController.h"

namespace lf {

void EnemyBulletShooter::VisitFields(FieldVisitor& v) {
  Field(v, "bulletPrefab", bulletPrefab);
  Field(v, "bulletSpeed", bulletSpeed);
  Field(v, "bulletLifeTime", bulletLifeTime);
  Field(v, "bulletDamage", bulletDamage);
  Field(v, "damageLayerMask", damageLayerMask);
  Field(v, "interactionLayerMask", interactionLayerMask);
  Field(v, "damageMultiplier", damageMultiplier);
  Field(v, "cooldown", cooldown);
  Field(v, "randomShootingStartTime", randomShootingStartTime);
  Field(v, "muzzleTransform", muzzleTransform);
}

void EnemyBulletShooter::Awake() { _cd = randomShootingStartTime ? Random::Range(0.0f, cooldown) : cooldown; }

void EnemyBulletShooter::Update() {
  if (!_isActive) return;
  if (_cd > 0.0f) {
    _cd -= Time::DeltaTime();
    return;
  }
  ShootBullet();
  // This runs even when no bullet could be placed, so a gun that has lost its muzzle waits out the
  // cooldown before it tries again.
  _cd = cooldown;
}

void EnemyBulletShooter::ShootBullet() {
  GameObject* shot = PlaceBullet();
  if (!shot) return;
  if (auto* bullet = shot->GetComponent<BulletController>())
    bullet->Initialize(bulletSpeed, bulletLifeTime, bulletDamage, interactionLayerMask, damageLayerMask);
}

// The field checks ask for both; a muzzle can still be destroyed with part of a wreck.
GameObject* EnemyBulletShooter::PlaceBullet() {
  const GameObject* templ = bulletPrefab.Get();
  const GameObject* muzzle = muzzleTransform.Get();
  if (!templ || !muzzle) return nullptr;
  const Transform& at = muzzle->transform();
  return scene().Instantiate(*templ, at.Position(), LookRotation(at.Forward()));
}

void EnemyBulletShooter::Initialize(int playerArmor) {
  // Damage grows in steps of 5 armor: armor 12 with damageMultiplier 1.5 gives 12 / 5 + 1 = 3,
  // then 4.5, stored as 4.
  float damage = damageMultiplier * static_cast<float>(playerArmor / 5 + 1);
  bulletDamage = TruncateSaturated(damage);
}

}  // namespace lf
