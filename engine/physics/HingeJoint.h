#pragma once
// HingeJoint: its body turns about `axis` only, like an elbow or a knee, between two angles.
// An angle is the body's turn from its rest pose relative to the connected body, about `axis`
// by the right-hand rule. Limits of -180 and 180 leave the hinge free.
#include "engine/physics/Joint.h"

namespace lf {

class HingeJoint final : public Joint {
  LF_COMPONENT(HingeJoint)

 public:
  float lowerLimit = -90.0f;  // degrees, -180..180
  float upperLimit = 90.0f;   // degrees, lowerLimit..180

  void VisitFields(FieldVisitor& v) override;
  JointLimits Limits() const override;
};

}  // namespace lf
