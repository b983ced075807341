/*
 * Passes the cone-twist settings to the field visitor after the base joint's, and copies them
 * unconverted, still in degrees, into a JointLimits whose hinge limits stay zero.
 */
#include "engine/physics/ConeTwistJoint.h"

namespace lf {

void ConeTwistJoint::VisitFields(FieldVisitor& v) {
  Joint::VisitFields(v);
  Field(v, "swingAxis", swingAxis);
  Field(v, "swingSpan1", swingSpan1);
  Field(v, "swingSpan2", swingSpan2);
  Field(v, "twistSpan", twistSpan);
}

JointLimits ConeTwistJoint::Limits() const {
  JointLimits l;
  l.kind = JointLimits::Kind::ConeTwist;
  l.axis = axis;
  l.swingAxis = swingAxis;
  l.swingSpan1 = swingSpan1;
  l.swingSpan2 = swingSpan2;
  l.twistSpan = twistSpan;
  return l;
}

}  // namespace lf
