/*
 * Exposes the capsule's dimensions after the shared collider fields and reports them unscaled.
 */
#include "engine/physics/CapsuleCollider.h"

namespace lf {

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "direction", direction);
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  // Enum order matches the axis indices: Y becomes 1.
  s.axis = static_cast<int>(direction);
  return s;
}

}  // namespace lf
