/*
 * Adds a radius to the fields of Collider and hands it over, unscaled, as a sphere shape.
 */
#include "engine/physics/SphereCollider.h"

namespace lf {

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  Field(v, "radius", radius);
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius;
  return s;
}

}  // namespace lf
