/*
 * Exposes the box's edge lengths after the shared collider fields and reports them unscaled.
 */
#include "engine/physics/BoxCollider.h"

namespace lf {

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Field(v, "size", size);
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size;
  return s;
}

}  // namespace lf
