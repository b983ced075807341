#pragma once
// MovingGroup: the colliders under its object move as one with it. The world keeps them in one
// shape laid out in the object's space, so moving the object (a road chunk scrolling) costs
// one update however many colliders it carries, and the broadphase sees one entry instead of
// each collider. Triggers, raycasts, overlaps and sweeps report exactly what they would for
// the colliders one by one; a collider still moves on its own within the group (at the cost
// of updating just that one).
//
// A collider belongs to the nearest enabled group on its object or an ancestor, unless it is
// part of a simulated Rigidbody (that body moves it).
//
//   OnEnable   registers with PhysicsWorld::Current() and takes in the colliders below.
//   OnDisable  unregisters (also on deactivation and destruction): its colliders go on as
//              single colliders, or join a group further up. No trigger entry or exit comes of
//              either change.
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace lf {

class PhysicsWorld;

class MovingGroup final : public Component {
  LF_COMPONENT(MovingGroup)

 public:
  void OnEnable() override;
  void OnDisable() override;

  bool IsRegistered() const { return link_.world != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsLink link_;
};

}  // namespace lf
