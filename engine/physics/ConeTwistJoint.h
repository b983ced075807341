#pragma once
// ConeTwistJoint: a ball joint with limits, for shoulders, hips and necks. Its body may swing
// within a cone around `axis` (seen from the connected body) and twist about `axis`. Spans
// count both ways from the rest pose; a span below 3 degrees locks that turn.
#include "engine/physics/Joint.h"

namespace lf {

class ConeTwistJoint final : public Joint {
  LF_COMPONENT(ConeTwistJoint)

 public:
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};  // object axes; swingSpan1 turns about it (its part across `axis`)
  float swingSpan1 = 45.0f;          // degrees, about swingAxis
  float swingSpan2 = 45.0f;          // degrees, about the axis across both axis and swingAxis
  float twistSpan = 20.0f;           // degrees, about axis

  void VisitFields(FieldVisitor& v) override;
  JointLimits Limits() const override;
};

}  // namespace lf
