#pragma once
// CharacterController: an upright capsule that scripts move by a displacement. A move stops at
// solid colliders (trigger volumes never block), slides along walls, and lands on the ground;
// the capsule is a collider too, so it enters and leaves trigger volumes. Only colliders on
// layers that interact with its object's layer block it, and never its own object's or its
// children's.
//
// The capsule keeps `skinWidth` away from what it touches. After each Move a short probe
// below it decides IsGrounded: ground is a surface at most `slopeLimit` degrees steep. On the
// ground, a horizontal move blocked by a kerb whose top is at most `stepOffset` above the
// capsule's bottom steps up onto it; a taller one blocks like a wall.
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace lf {

class CharacterController final : public Collider {
  LF_COMPONENT(CharacterController)

 public:
  float radius = 0.5f;      // object units
  float height = 2.0f;      // end to end, caps included
  float skinWidth = 0.08f;  // gap kept to surfaces, world units
  float slopeLimit = 45.0f; // steepest walkable ground, degrees
  float stepOffset = 0.3f;  // tallest kerb it steps onto, world units; 0: none

  void VisitFields(FieldVisitor& v) override;
  ColliderShape Shape() const override;

  // Moves by `displacement` (world units, world axes) as far as the colliders allow. Its
  // horizontal part slides along walls; its vertical part lands on the ground and stops.
  // Disabled or inactive, it does nothing; without a physics world it moves freely.
  void Move(Vec3 displacement);
  // The last Move ended standing on the ground.
  bool IsGrounded() const { return grounded_; }

 private:
  Vec3 Slide(Vec3 centre, Vec3 motion, bool vertical);
  Vec3 StepUp(Vec3 start, Vec3 across, Vec3 blocked);
  bool ProbeGround(Vec3 centre);
  bool OnKerbEdge(const RaycastHit& hit) const;

  bool grounded_ = false;
  float footDepth_ = 1.0f;  // world units from the capsule's centre down to its bottom
  float stepBase_ = -std::numeric_limits<float>::infinity();  // bottom's height on the last ground
};

}  // namespace lf
