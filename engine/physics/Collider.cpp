/*
 * Ties a collider's enabled state to its world registration and finds the body it belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace lf {

void Collider::VisitFields(FieldVisitor& v) {
  Field(v, "center", center);
  Field(v, "isTrigger", isTrigger);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnDisable() {
  // Leaves the world it registered with, whichever world is current by now.
  if (link_.world) link_.world->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A disabled body is passed over, so an ancestor's can still be found.
  for (const GameObject* o = &gameObject(); o; o = o->Parent())
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (auto* body = ComponentCast<Rigidbody>(o->ComponentAt(i)); body && body->IsActiveAndEnabled()) return body;
  return nullptr;
}

}  // namespace lf
