/*
 * Ties a joint's registration to being enabled. It joins the current world, if any, but leaves
 * through its own link, so it reaches the world it joined.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace lf {

void Joint::VisitFields(FieldVisitor& v) {
  Field(v, "connectedBody", connectedBody, kMayBeEmpty);
  Field(v, "anchor", anchor);
  Field(v, "axis", axis);
}

void Joint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Joint::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

bool Joint::IsHolding() const { return link_.world && link_.world->JointHolds(*this); }

}  // namespace lf
