#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace lf {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;  // world units; shorter moves are not swept
}  // namespace

void CharacterController::VisitFields(FieldVisitor& v) {
  Field(v, "center", center);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "skinWidth", skinWidth);
  Field(v, "slopeLimit", slopeLimit);
}

ColliderShape CharacterController::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = 1;
  return s;
}

void CharacterController::Move(Vec3 displacement) {
  if (!IsActiveAndEnabled()) return;
  Transform& t = transform();
  PhysicsWorld* world = World();
  if (!world) {
    t.SetPosition(t.Position() + displacement);
    grounded_ = false;
    return;
  }
  // Horizontal and vertical parts go separately, so falling onto a slope does not slide down
  // it and walking into a wall does not climb it.
  Vec3 start = t.TransformPoint(center);
  Vec3 centre = Slide(start, Vec3(displacement.x, 0.0f, displacement.z), false);
  centre = Slide(centre, Vec3(0.0f, displacement.y, 0.0f), true);
  if (centre != start) {
    t.SetPosition(t.Position() + (centre - start));
    world->SyncCollider(*this);
  }
  grounded_ = ProbeGround(centre);
}

Vec3 CharacterController::Slide(Vec3 centre, Vec3 motion, bool vertical) {
  const PhysicsWorld& world = *World();
  LayerMask mask = world.Layers().InteractionMask(gameObject().Layer());
  float walkable = std::cos(glm::radians(slopeLimit));
  for (int i = 0; i < kSlideIterations; ++i) {
    float length = glm::length(motion);
    if (length < kMinMove) break;
    Vec3 direction = motion / length;
    // The sweep reaches a skin further than the move, so the move never ends closer to a
    // surface than the skin.
    auto hit = world.SweepCollider(*this, centre, direction * (length + skinWidth), mask, &gameObject());
    if (!hit || hit->distance - skinWidth >= length) return centre + motion;
    float travel = std::max(hit->distance - skinWidth, 0.0f);
    centre += direction * travel;
    Vec3 normal = hit->normal;
    bool ground = normal.y >= walkable;
    // Landing ends the fall: the rest of it would only slide us down the ground's slope.
    if (vertical && ground && direction.y < 0.0f) break;
    if (!vertical && !ground) {
      // A wall we cannot walk up pushes sideways only.
      normal.y = 0.0f;
      float n = glm::length(normal);
      if (n < 1e-4f) break;
      normal /= n;
    }
    Vec3 rest = direction * (length - travel);
    motion = rest - normal * glm::dot(rest, normal);
  }
  return centre;
}

bool CharacterController::ProbeGround(Vec3 centre) {
  const PhysicsWorld& world = *World();
  LayerMask mask = world.Layers().InteractionMask(gameObject().Layer());
  auto hit = world.SweepCollider(*this, centre, Vec3(0.0f, -2.0f * skinWidth - kMinMove, 0.0f), mask, &gameObject());
  return hit && hit->normal.y >= std::cos(glm::radians(slopeLimit));
}

}  // namespace lf
