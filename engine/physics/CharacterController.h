#pragma once
// CharacterController: an upright capsule that scripts move by a displacement. A move stops at
// solid colliders (trigger volumes never block), slides along walls, and lands on the ground;
// the capsule is a collider too, so it enters and leaves trigger volumes. Only colliders on
// layers that interact with its object's layer block it, and never its own object's or its
// children's.
//
// The capsule keeps `skinWidth` away from what it touches. After each Move a short probe
// below it decides IsGrounded: ground is a surface at most `slopeLimit` degrees steep.
#include "engine/physics/Collider.h"

namespace lf {

class CharacterController final : public Collider {
  LF_COMPONENT(CharacterController)

 public:
  float radius = 0.5f;      // object units
  float height = 2.0f;      // end to end, caps included
  float skinWidth = 0.08f;  // gap kept to surfaces, world units
  float slopeLimit = 45.0f; // steepest walkable ground, degrees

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
  bool ProbeGround(Vec3 centre);

  bool grounded_ = false;
};

}  // namespace lf
