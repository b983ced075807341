#pragma once
// AimConstraint: turns its object about its parent's up axis so that its forward axis points
// at a target object, at most maxAngle either side of its rest pose and at most turnSpeed
// degrees a second. A character and the gun it holds turn as one when both carry the same
// values about the same pivot.
//
// Lifecycle: Awake records the rest pose (the local rotation the object has then); LateUpdate
// turns, with the scaled frame time, so a time scale of 0 freezes it. Without a target (empty
// or destroyed) it turns back toward the rest pose. Disabled, it leaves the object as it is.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class AimConstraint : public Component {
  LF_COMPONENT(AimConstraint)

 public:
  ObjectRef target;
  float maxAngle = 45.0f;    // degrees either side of the rest pose
  float turnSpeed = 360.0f;  // degrees per second

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

  // Degrees turned from the rest pose, positive to the right (about +y).
  float Angle() const { return angle_; }

 private:
  float WantedAngle() const;

  Quat rest_ = kIdentity;
  float angle_ = 0.0f;
};

}  // namespace lf
