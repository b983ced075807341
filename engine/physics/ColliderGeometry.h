#pragma once
// ColliderGeometry: a collider's shape in world units, its object's scale applied, with the
// exact sphere test the overlap query runs after the broadphase.
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"

namespace lf {

struct ColliderGeometry {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 halfExtents{0.5f};   // box
  float radius = 0.5f;      // sphere, capsule
  float halfSegment = 0.0f; // capsule: half the distance between its cap centres
  int axis = 1;             // capsule: 0 x, 1 y, 2 z

  // Sizes are kept above a small minimum so a zero-sized shape stays a valid (tiny) shape.
  static ColliderGeometry Scaled(const ColliderShape& shape, Vec3 scale);

  // Whether the shape placed at (position, rotation) touches or overlaps the ball; touching
  // counts.
  bool TouchesSphere(Vec3 position, Quat rotation, Vec3 sphereCentre, float sphereRadius) const;
};

}  // namespace lf
