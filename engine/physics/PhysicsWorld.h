#pragma once
// PhysicsWorld: the engine system that owns collision and simulation. Colliders and rigid
// bodies register with PhysicsWorld::Current() when they are enabled, so make the world (and
// add it to the Engine) before loading a scene; one world at a time per runtime.
//
// Each physics step (step 2 of the frame), in order:
//   1. colliders follow their objects (only those whose object moved since the last step); a
//      MovingGroup's colliders follow as one with the group's object, and only those that
//      moved within the group are measured one by one;
//   2. rigid bodies take their field changes and queued impulses; joints whose bodies started
//      or stopped simulating are made again (a kinematic end follows its object); then the
//      bodies simulate and simulated bodies write their pose back to their objects;
//   3. trigger entries and exits go out: each pair of a trigger volume and another collider,
//      on layers that interact, that began or stopped touching since the last step is
//      delivered to every awake component of both objects, each with the other collider.
//      Exits go before entries. A collider that was disabled, deactivated or destroyed in
//      the meantime gets nothing, and its partners get no exit for it.
// A step of 0 seconds (time scale 0) still moves colliders with their objects but simulates
// nothing and reports no trigger changes: the world is frozen. Steps longer than 1/30 s are
// simulated as 1/30 s so nothing tunnels through thin colliders.
//
// Queries (Raycast, OverlapSphere) see colliders where the last step (or SyncTransforms) put
// them, and see colliders enabled since at once. Colliders of one object never trigger each
// other. A simulated body does not collide with the bodies and colliders of its object's
// ancestors and descendants: the bones of one ragdoll overlap at their joints.
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/LayerMask.h"

namespace lf {

class Collider;
class GameObject;
class Joint;
class MovingGroup;
class Rigidbody;
class Scene;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world constructed last in the current runtime and still alive, or null.
  static PhysicsWorld* Current();

  const PhysicsLayers& Layers() const;
  // Replaces the layer names and matrix; everything registered is filtered again.
  void SetLayers(const PhysicsLayers& layers);
  // m/s^2; default (0, -9.81, 0).
  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  void PhysicsStep(Scene& scene, float dt) override;
  void SceneUnloading(Scene& scene) override;
  // Brings every collider to its object's current pose now; the step does this itself.
  void SyncTransforms();

  // The nearest collider on a layer of `mask` that the ray from `origin` along `direction`
  // (need not be unit) meets within `length`; trigger volumes count only with `hitTriggers`.
  // A ray starting inside a collider does not hit that collider, and the colliders of `ignore`
  // and its descendants are left out.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask, bool hitTriggers,
                                    const GameObject* ignore = nullptr) const;
  // Every collider on a layer of `mask` that touches the ball, in registration order.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask, bool includeTriggers = false) const;
  // Sweeps `collider`'s shape, centred at `from` with its current rotation, by `motion`, and
  // returns the first solid collider on a layer of `mask` it would touch, leaving out the
  // colliders of `ignore` and its descendants. Surfaces the shape moves away from (already
  // touching it) do not count. A collider that is not registered finds nothing.
  std::optional<RaycastHit> SweepCollider(const Collider& collider, Vec3 from, Vec3 motion, LayerMask mask,
                                          const GameObject* ignore) const;

  // For the components (OnEnable, OnDisable).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  void Register(MovingGroup& group);
  void Unregister(MovingGroup& group);
  // One collider follows its object now (a character controller after its move).
  void SyncCollider(Collider& collider);
  Vec3 BodyVelocity(const Rigidbody& body) const;
  Vec3 BodyAngularVelocity(const Rigidbody& body) const;
  bool JointHolds(const Joint& joint) const;

  // For tests.
  size_t ColliderCount() const;
  // Colliders that move with a MovingGroup.
  size_t GroupedColliderCount() const;
  size_t TouchingTriggerPairCount() const;
  // Constraints in the simulation now (the joints that hold).
  size_t ConstraintCount() const;

 private:
  class Impl;
  class Dynamics;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
