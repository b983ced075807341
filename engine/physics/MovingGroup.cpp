/*
 * Joins the current world on enable, and on disable leaves whichever world its link names.
 */
#include "engine/physics/MovingGroup.h"

#include "engine/physics/PhysicsWorld.h"

namespace lf {

void MovingGroup::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void MovingGroup::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

}  // namespace lf
