/*
 * Flies a shell along an arc by keeping its velocity as two vectors, one level and one vertical,
 * of which gravity changes only the second. Initialize takes both from the transform's forward
 * direction, so the shell must be aimed before that call.
 */
#include "game/combat/BallisticExplosiveBulletController.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace lf {
namespace {
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
}

void BallisticExplosiveBulletController::VisitFields(FieldVisitor& v) {
  ExplosiveBulletController::VisitFields(v);
  Field(v, "gravityForce", gravityForce);
}

void BallisticExplosiveBulletController::Initialize(float speed, float lifeTime, int damage,
                                                    LayerMask interactionLayerMask, LayerMask damageLayerMask) {
  ExplosiveBulletController::Initialize(speed, lifeTime, damage, interactionLayerMask, damageLayerMask);
  Vec3 velocity = transform().Forward() * speed;
  horizontalSpeed = ProjectOnPlane(velocity, kUp);
  verticalSpeed = Project(velocity, kUp);
}

void BallisticExplosiveBulletController::Move() {
  float dt = Time::DeltaTime();
  // Moves with the speed from before this step's gravity: rising at 10 with gravityForce 20 and a
  // dt of 0.1, it climbs 1 and then slows to 8.
  transform().SetPosition(transform().Position() + (horizontalSpeed + verticalSpeed) * dt);
  verticalSpeed += -kUp * (gravityForce * dt);
  Vec3 velocity = horizontalSpeed + verticalSpeed;
  // At the top of a shot fired straight up the velocity vanishes for an instant: keep the nose.
  if (glm::dot(velocity, velocity) > 1e-12f) transform().SetRotation(LookRotation(velocity));
}

}  // namespace lf
