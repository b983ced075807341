/*
 * Turns a boss's turret and gun toward a target in world space. Update makes one set of Euler
 * angles from the line between turret and target; the turret takes the yaw, the gun the pitch. The
 * turret moves first, so a gun parented to it has already been carried round when its own angles
 * are read.
 */
#include "game/combat/BossAimController.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {

void BossAimController::VisitFields(FieldVisitor& v) {
  Field(v, "towerTransform", towerTransform);
  Field(v, "gunTransform", gunTransform);
  Field(v, "towerRotationSpeed", towerRotationSpeed);
  Field(v, "gunRotationSpeed", gunRotationSpeed);
  // Handed over by the spawner; a template has no player to point at.
  Field(v, "target", target, kMayBeEmpty);
  Field(v, "lookFix", lookFix);
}

void BossAimController::Awake() { lookFix = lookFix >= 0.0f ? 1.0f : -1.0f; }

void BossAimController::Update() {
  GameObject* aimAt = target.Get();
  GameObject* tower = towerTransform.Get();
  GameObject* gun = gunTransform.Get();
  if (!aimAt || !tower || !gun) return;
  Vec3 direction = lookFix * (tower->transform().Position() - aimAt->transform().Position());
  _lookRotation = QuatToEuler(LookRotation(direction));
  TurnTower(tower->transform());
  TurnGun(gun->transform());
}

void BossAimController::TurnTower(Transform& tower) const {
  Quat goal = EulerToQuat(Vec3(0.0f, _lookRotation.y, 0.0f));
  // At 45 degrees per second, a 0.02 s frame allows a turn of at most 0.9 degrees.
  tower.SetRotation(RotateTowards(tower.Rotation(), goal, towerRotationSpeed * Time::DeltaTime()));
}

void BossAimController::TurnGun(Transform& gun) {
  // The goal keeps the gun's present yaw and roll, so the limited step goes into pitch alone.
  Vec3 current = QuatToEuler(gun.Rotation());
  Quat goal = EulerToQuat(Vec3(_lookRotation.x, current.y, current.z));
  _gunRotation = RotateTowards(gun.Rotation(), goal, gunRotationSpeed * Time::DeltaTime());
  gun.SetRotation(_gunRotation);
}

}  // namespace lf
