#include "game/combat/EnemyBulletShooter.h"

#include "engine/scene/GameObject.h"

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

void EnemyBulletShooter::Initialize(int playerArmor) {
  float damage = damageMultiplier * static_cast<float>(playerArmor / 5 + 1);
  bulletDamage = static_cast<int>(damage);
}

}  // namespace lf
