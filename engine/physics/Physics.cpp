/*
 * Enters the concrete physics components in the component registry. Joint has a pure virtual
 * Limits(), so its two concrete kinds are entered instead of the base.
 */
#include "engine/physics/Physics.h"

#include "engine/scene/ComponentRegistry.h"

namespace lf {

void RegisterPhysicsTypes() {
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
  ComponentRegistry::Register<CharacterController>();
  ComponentRegistry::Register<Rigidbody>();
  ComponentRegistry::Register<ConeTwistJoint>();
  ComponentRegistry::Register<HingeJoint>();
  ComponentRegistry::Register<MovingGroup>();
}

}  // namespace lf
