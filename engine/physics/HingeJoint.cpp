/*
 * Hands the hinge's two angles to the field visitor and, unclamped and in degrees, to a
 * JointLimits of kind Hinge.
 */
#include "engine/physics/HingeJoint.h"

namespace lf {

void HingeJoint::VisitFields(FieldVisitor& v) {
  Joint::VisitFields(v);
  Field(v, "lowerLimit", lowerLimit);
  Field(v, "upperLimit", upperLimit);
}

JointLimits HingeJoint::Limits() const {
  JointLimits l;
  l.kind = JointLimits::Kind::Hinge;
  l.axis = axis;
  l.lowerLimit = lowerLimit;
  l.upperLimit = upperLimit;
  return l;
}

}  // namespace lf
