/*
 * Gathers impulses for a body between physics steps and connects it to a physics world. Enabling
 * registers it with the current world, if there is one; after that link_ decides which world is
 * told of the disabling and asked for velocities. Forces and torques only add to pending sums, so
 * several calls before a step combine.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace lf {

void Rigidbody::VisitFields(FieldVisitor& v) {
  Field(v, "mass", mass);
  Field(v, "drag", drag);
  Field(v, "angularDrag", angularDrag);
  Field(v, "useGravity", useGravity);
  Field(v, "isKinematic", isKinematic);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
  // Impulses not yet applied are dropped, so they do not fire when the body is enabled again.
  pendingImpulse_ = Vec3(0.0f);
  pendingTorque_ = Vec3(0.0f);
}

void Rigidbody::AddForce(Vec3 impulse) { pendingImpulse_ += impulse; }

void Rigidbody::AddTorque(Vec3 impulse) { pendingTorque_ += impulse; }

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier) {
  AddForce(ExplosionImpulse(transform().Position(), force, centre, radius, upwardsModifier));
}

Vec3 Rigidbody::ExplosionImpulse(Vec3 bodyCentre, float force, Vec3 centre, float radius, float upwardsModifier) {
  float distance = glm::length(bodyCentre - centre);
  if (radius > 0.0f && distance > radius) return Vec3(0.0f);
  // Direction uses the lowered centre, falloff the real one. With force 10, centre at the origin,
  // radius 6, modifier 4 and a body at (3,0,0), away is (3,4,0), falloff 0.5 and the impulse
  // (3,4,0).
  Vec3 away = bodyCentre - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
  float length = glm::length(away);
  // A body sitting on the apparent centre has no "away"; straight up is the natural push.
  Vec3 direction = length > 1e-6f ? away / length : Vec3(0.0f, 1.0f, 0.0f);
  float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  return direction * (force * falloff);
}

Vec3 Rigidbody::Velocity() const { return link_.world ? link_.world->BodyVelocity(*this) : Vec3(0.0f); }

Vec3 Rigidbody::AngularVelocity() const {
  return link_.world ? link_.world->BodyAngularVelocity(*this) : Vec3(0.0f);
}

}  // namespace lf
