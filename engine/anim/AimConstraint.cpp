/*
 * Keeps one angle, angle_, and each LateUpdate moves it toward the angle WantedAngle computes,
 * then rebuilds the local rotation from the rest pose, so rounding never builds up in the
 * transform.
 */
#include "engine/anim/AimConstraint.h"

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {

void AimConstraint::VisitFields(FieldVisitor& v) {
  Field(v, "target", target, kMayBeEmpty);
  Field(v, "maxAngle", maxAngle);
  Field(v, "turnSpeed", turnSpeed);
}

void AimConstraint::Awake() { rest_ = transform().LocalRotation(); }

// In the parent's space, so a parent that turns or leans carries the aim with it.
float AimConstraint::WantedAngle() const {
  const GameObject* t = target.Get();
  if (!t) return 0.0f;
  const Transform& self = transform();
  const Transform* parent = self.Parent();
  Vec3 targetPoint = t->transform().Position();
  Vec3 toTarget = (parent ? parent->InverseTransformPoint(targetPoint) : targetPoint) - self.LocalPosition();
  constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
  Vec3 flat = ProjectOnPlane(toTarget, kUp);
  Vec3 restForward = ProjectOnPlane(rest_ * Vec3(0.0f, 0.0f, 1.0f), kUp);
  // A target straight above or below gives no heading; holding the current angle avoids a jump.
  if (glm::length(flat) < 1e-4f || glm::length(restForward) < 1e-4f) return angle_;
  return Clamp(SignedAngle(restForward, flat, kUp), -maxAngle, maxAngle);
}

void AimConstraint::LateUpdate() {
  angle_ = MoveTowards(angle_, WantedAngle(), turnSpeed * Time::DeltaTime());
  // Multiplying on the left turns about the parent's up axis, even when the rest pose is tilted.
  transform().SetLocalRotation(glm::angleAxis(glm::radians(angle_), Vec3(0.0f, 1.0f, 0.0f)) * rest_);
}

}  // namespace lf
