#pragma once
// Rigidbody: makes its object's colliders (on the object and on children without a Rigidbody
// of their own) one body that physics can move. Kinematic, it follows its object like any
// collider. Simulated, gravity and impulses move it and each physics step writes its pose back
// to the object; when something else moves the object (its parent scrolling, a script), the
// body jumps there and keeps its velocity.
//
//   OnEnable   registers with PhysicsWorld::Current().
//   OnDisable  unregisters; its colliders stay as plain colliders.
//
// Fields may change at any time; the next physics step applies them. Impulses given to a body
// that is kinematic at that step are dropped.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace lf {

class Rigidbody final : public Component {
  LF_COMPONENT(Rigidbody)

 public:
  float mass = 1.0f;          // kg; values below 0.001 count as 0.001
  float drag = 0.0f;          // linear damping per second, 0..1
  float angularDrag = 0.05f;  // angular damping per second, 0..1
  bool useGravity = true;
  bool isKinematic = false;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // An impulse (kg m/s) through the centre of mass, applied at the next physics step.
  void AddForce(Vec3 impulse);
  // An angular impulse (kg m^2/s) in world axes, applied at the next physics step.
  void AddTorque(Vec3 impulse);
  // The push of an explosion of `force` at `centre`, as an impulse (see ExplosionImpulse).
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier);

  // The impulse an explosion gives a body whose centre is at `bodyCentre`: it points away from
  // the explosion centre lowered by `upwardsModifier`, so a positive modifier lifts; it falls
  // off linearly with the distance from the real centre, to 0 at `radius`, and a body beyond
  // `radius` gets nothing. A radius of 0 gives the full force at any distance.
  static Vec3 ExplosionImpulse(Vec3 bodyCentre, float force, Vec3 centre, float radius, float upwardsModifier);

  // Current velocities (m/s, rad/s); zero while kinematic or unregistered.
  Vec3 Velocity() const;
  Vec3 AngularVelocity() const;
  bool IsRegistered() const { return link_.world != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsLink link_;
  Vec3 pendingImpulse_{0.0f};
  Vec3 pendingTorque_{0.0f};
};

}  // namespace lf
