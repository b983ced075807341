/*
 * Turns a local shape and its object's scale into world-unit sizes, then tests them against a
 * sphere. Scaled drops signs and keeps half extents and radii at kMinSize or more, so mirrored or
 * flattened objects keep some volume and the clamp bounds in TouchesSphere stay ordered.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {
constexpr float kMinSize = 1e-4f;  // world units
}

ColliderGeometry ColliderGeometry::Scaled(const ColliderShape& shape, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  ColliderGeometry g;
  g.kind = shape.kind;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      g.halfExtents = glm::max(glm::abs(shape.size) * s * 0.5f, Vec3(kMinSize));
      break;
    case ColliderShape::Kind::Sphere:
      g.radius = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinSize);
      break;
    case ColliderShape::Kind::Capsule: {
      g.axis = std::clamp(shape.axis, 0, 2);
      // The two axes across the capsule: for axis 1 these are z and x, and the larger scale wins
      // so the section stays round.
      float across = std::max(s[(g.axis + 1) % 3], s[(g.axis + 2) % 3]);
      g.radius = std::max(std::abs(shape.radius) * across, kMinSize);
      float length = std::abs(shape.height) * s[g.axis];
      // Height 2 and radius 0.5 at scale 1 leave 0.5; a height below twice the radius gives 0, a
      // ball.
      g.halfSegment = std::max(length * 0.5f - g.radius, 0.0f);
      break;
    }
  }
  return g;
}

bool ColliderGeometry::TouchesSphere(Vec3 position, Quat rotation, Vec3 sphereCentre, float sphereRadius) const {
  // In the shape's own frame every case is a distance from the centre to a point set.
  Vec3 local = glm::inverse(rotation) * (sphereCentre - position);
  float reach = sphereRadius;
  switch (kind) {
    case ColliderShape::Kind::Box: {
      // A centre inside the box is its own nearest point, so the distance is 0 and it touches.
      Vec3 nearest = glm::clamp(local, -halfExtents, halfExtents);
      Vec3 d = local - nearest;
      return glm::dot(d, d) <= reach * reach;
    }
    case ColliderShape::Kind::Sphere:
      reach += radius;
      return glm::dot(local, local) <= reach * reach;
    case ColliderShape::Kind::Capsule: {
      reach += radius;
      Vec3 nearest(0.0f);
      nearest[axis] = std::clamp(local[axis], -halfSegment, halfSegment);
      Vec3 d = local - nearest;
      return glm::dot(d, d) <= reach * reach;
    }
  }
  return false;
}

}  // namespace lf
