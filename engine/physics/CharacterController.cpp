#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace lf {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;  // world units; shorter moves are not swept
constexpr float kEdgeReach = 0.02f;  // world units past a kerb's edge where its top is looked for
}  // namespace

void CharacterController::VisitFields(FieldVisitor& v) {
  Field(v, "center", center);
  Field(v, "radius", radius);
  Field(v, "height", height);
  Field(v, "skinWidth", skinWidth);
  Field(v, "slopeLimit", slopeLimit);
  Field(v, "stepOffset", stepOffset);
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
  const Mat4& m = t.LocalToWorld();
  ColliderGeometry g = ColliderGeometry::Scaled(Shape(), {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])),
                                                          glm::length(Vec3(m[2]))});
  footDepth_ = g.halfSegment + g.radius;
  Vec3 across(displacement.x, 0.0f, displacement.z);
  Vec3 centre = Slide(start, across, false);
  if (grounded_ && stepOffset > 0.0f) centre = StepUp(start, across, centre);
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
    if (vertical && direction.y < 0.0f && (ground || OnKerbEdge(*hit))) break;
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

// The move is tried again a step higher; that try wins when it gets further and comes down
// on ground at most a step above where it started.
Vec3 CharacterController::StepUp(Vec3 start, Vec3 across, Vec3 blocked) {
  float length = glm::length(across);
  if (length < kMinMove) return blocked;
  Vec3 direction = across / length;
  float progress = glm::dot(blocked - start, direction);
  if (progress >= length - kMinMove) return blocked;
  Vec3 raised = Slide(start, Vec3(0.0f, stepOffset, 0.0f), true);
  float rise = raised.y - start.y;
  if (rise < kMinMove) return blocked;
  Vec3 moved = Slide(raised, across, false);
  if (glm::dot(moved - start, direction) <= progress + kMinMove) return blocked;
  Vec3 landed = Slide(moved, Vec3(0.0f, -rise, 0.0f), true);
  // The raised try may have slid up a rounded edge past the step's height.
  if (landed.y - start.y > stepOffset) return blocked;
  return ProbeGround(landed) ? landed : blocked;
}

bool CharacterController::ProbeGround(Vec3 centre) {
  const PhysicsWorld& world = *World();
  LayerMask mask = world.Layers().InteractionMask(gameObject().Layer());
  auto hit = world.SweepCollider(*this, centre, Vec3(0.0f, -2.0f * skinWidth - kMinMove, 0.0f), mask, &gameObject());
  if (!hit) return false;
  if (hit->normal.y >= std::cos(glm::radians(slopeLimit))) {
    stepBase_ = centre.y - footDepth_;
    return true;
  }
  return OnKerbEdge(*hit);
}

// The capsule's round bottom rests on a kerb's edge (the contact's normal leans, as on a
// steep slope) when the kerb's top just beyond the contact is walkable and at most a step
// above the last ground: hanging on an edge never makes a base for the next step. Bullet
// places a sweep's contact only roughly, so the top is looked for from the step's height
// down to a little below the contact.
bool CharacterController::OnKerbEdge(const RaycastHit& hit) const {
  float stepTop = stepBase_ + stepOffset;
  if (stepOffset <= 0.0f || hit.normal.y <= 0.0f || hit.point.y > stepTop + kEdgeReach) return false;
  Vec3 beyond(-hit.normal.x, 0.0f, -hit.normal.z);
  float n = glm::length(beyond);
  if (n < 1e-4f) return false;
  Vec3 above = hit.point + beyond * (kEdgeReach / n);
  above.y = stepTop + kEdgeReach;
  const PhysicsWorld& world = *World();
  auto top = world.Raycast(above, Vec3(0.0f, -1.0f, 0.0f), above.y - (hit.point.y - kEdgeReach),
                           world.Layers().InteractionMask(gameObject().Layer()), false, &gameObject());
  return top && top->point.y <= stepTop && top->normal.y >= std::cos(glm::radians(slopeLimit));
}

}  // namespace lf
