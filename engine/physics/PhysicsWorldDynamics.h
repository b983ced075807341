#pragma once
// PhysicsWorld::Dynamics: the simulated half of the world, the rigid bodies (a ragdoll's bones
// among them) and the joints' constraints. Internal to engine/physics. It shares Bullet's
// world with the collision space (PhysicsWorld::Impl: colliders, moving groups, queries and
// triggers), which makes a body's shape out of its colliders when asked (Parts).
//   made       with the Bullet world it adds bodies and constraints to (which outlives it) and
//              the layers the world filters by; nothing is registered.
//   Update     (each step, before the simulation) bodies start or stop simulating, take their
//              field changes and impulses; joints whose bodies started or stopped simulating
//              are made again, and a kinematic end follows its object.
//   WriteBack  (after the simulation) the simulated bodies write their poses to their objects.
//   ReleaseJoints, ReleaseBodies  (as the world goes) constraints, then bodies, leave Bullet's
//              world, and the joints and bodies are unregistered; destroyed, it releases what
//              is left.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Ref.h"

namespace lf {

class PhysicsWorld::Dynamics {
 public:
  // What a body needs of the colliders: which of them make up its shape.
  class Parts {
   public:
    // Fills `compound` (empty) with the shapes of the colliders that make up `rb`, the body in
    // slot `body`, posed by `toBody` (world to the body's space). They become its parts; its
    // former parts that are not among them become single.
    virtual void Gather(int body, const Rigidbody& rb, btCompoundShape& compound, const btTransform& toBody) = 0;
    // Every part of `body` becomes single: the body stops simulating.
    virtual void FreeAll(int body) = 0;

   protected:
    ~Parts() = default;
  };

  Dynamics(PhysicsWorld& owner, btDiscreteDynamicsWorld& world, const PhysicsLayers& layers, Parts& parts);
  ~Dynamics();
  Dynamics(const Dynamics&) = delete;
  Dynamics& operator=(const Dynamics&) = delete;

  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  void ReleaseJoints();
  void ReleaseBodies();

  void Update();
  bool Simulating() const { return !simulated_.empty(); }
  void WriteBack();
  // The layers changed: bodies are filtered again.
  void Refilter();
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);

  // ---- for the colliders
  // `c` registered: the simulated body it belongs to, if any, remakes its shape next step.
  void ColliderJoined(const Collider& c);
  // Takes a part's shape out of `body`'s compound before the shape changes or goes.
  void DropPart(int body, btCollisionShape& shape);
  int BodyLayer(int body) const { return bodies_[body].layer; }
  const GameObject& BodyObject(int body) const;

  // ---- queries
  Vec3 Velocity(const Rigidbody& rb) const;
  Vec3 AngularVelocity(const Rigidbody& rb) const;
  bool JointHolds(const Joint& joint) const;
  size_t ConstraintCount() const { return static_cast<size_t>(world_.getNumConstraints()); }

 private:
  struct BodySlot {
    Rigidbody* rb = nullptr;  // null: free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    bool simulated = false;
    int depth = 0;                  // of its object in the hierarchy
    bool shapeDirty = false;        // its colliders changed: rebuild the compound
    uint64_t versionAfterWrite = 0; // the object's WorldVersion after the last write-back
    int layer = 0;
    // What was last handed to Bullet.
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = false;
  };

  // A constraint joins the connected side (A) to the joint's own body (B). A side that is not
  // simulated is Bullet's fixed body, with its frame in world space.
  struct JointSlot {
    Joint* joint = nullptr;  // null: free slot
    Ref<Rigidbody> body;     // on the joint's object; empty: the joint holds nothing
    Ref<Rigidbody> connected;
    bool toWorld = false;  // no connected body: held to the world where it was
    JointLimits limits;
    btTransform frameInBody = btTransform::getIdentity();       // the joint's frame in its body's space
    btTransform frameInConnected = btTransform::getIdentity();  // ... in the connected body's space, or in the world
    std::unique_ptr<btTypedConstraint> constraint;
    const btRigidBody* a = nullptr;  // what the constraint joins
    const btRigidBody* b = nullptr;
    uint64_t versionA = 0;  // a kinematic side's WorldVersion when its frame was last set
    uint64_t versionB = 0;
  };

  // ---- bodies (PhysicsWorldDynamics.cpp)
  void UpdateBodies();
  void StartSimulating(int index);
  void StopSimulating(int index);
  void AddBody(BodySlot& b);
  void ReaddBody(BodySlot& b);
  void RebuildCompound(int index);
  void ApplyFields(BodySlot& b, bool all = false);
  void FollowIfMoved(BodySlot& b);
  void ApplyImpulses(BodySlot& b);

  // ---- joints (PhysicsWorldJoints.cpp)
  void UpdateJoints();
  void UpdateJoint(JointSlot& j);
  BodySlot* RegisteredBody(const Ref<Rigidbody>& ref);
  void MakeConstraint(JointSlot& j, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                      const btTransform& frameB);
  void DropConstraint(JointSlot& j);
  // Before a body leaves the simulation: no constraint may point at it.
  void DropConstraintsOf(const btRigidBody* body);

  PhysicsWorld& owner_;
  btDiscreteDynamicsWorld& world_;
  const PhysicsLayers& layers_;
  Parts& parts_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<BodySlot> bodies_;
  std::vector<int> freeBodies_;
  std::vector<int> simulated_;  // simulated bodies, parents before their children
  std::vector<JointSlot> joints_;
  std::vector<int> freeJoints_;
};

}  // namespace lf
