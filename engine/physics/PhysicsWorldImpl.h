#pragma once
// PhysicsWorld::Impl: the world's tables and Bullet objects. Internal to engine/physics:
// PhysicsWorld.cpp holds the world, its colliders, queries and triggers; PhysicsWorldBodies.cpp
// the simulated rigid bodies; PhysicsWorldJoints.cpp the joints' constraints.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

namespace lf {

namespace physics_detail {

// Bullet objects carry what they stand for in their user index 2.
enum ProxyFlags : int {
  kColliderProxy = 1 << 0,  // a Collider's object; user pointer: the Collider, user index: slot
  kBodyProxy = 1 << 1,      // a simulated Rigidbody; user index: body slot
  kTriggerProxy = 1 << 2,   // the collider is a trigger volume
  kDrivenProxy = 1 << 3,    // the collider moves with a simulated body (part of its shape)
};

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The index of a slot to fill: a freed one first, else a new one at the end.
template <class Slot>
int TakeSlot(std::vector<Slot>& slots, std::vector<int>& freed) {
  if (!freed.empty()) {
    int index = freed.back();
    freed.pop_back();
    return index;
  }
  slots.emplace_back();
  return static_cast<int>(slots.size()) - 1;
}

// Pairs exist only where someone needs them: a trigger watching a collider, or a simulated
// body against something solid. Two colliders that merely move (the scrolling road) never pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Trigger pairs only need to know whether they touch: they skip Bullet's contact manifolds
// and go straight into this step's pair list. Body pairs take Bullet's usual path.
class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  TriggerDispatcher(btCollisionConfiguration* config, TriggerPairs& pairs);

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  TriggerPairs& pairs_;
};

// Bullet refreshes the bounds of every active object each step; colliders are refreshed by
// the sync pass when their object moved, so here only simulated bodies need it.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

}  // namespace physics_detail

class PhysicsWorld::Impl {
 public:
  struct ColliderSlot {
    Collider* collider = nullptr;  // null: free slot
    uint32_t serial = 0;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btConvexInternalShape> shape;
    ColliderGeometry geometry;
    uint64_t version = 0;  // the object's WorldVersion when the pose was last taken
    int layer = 0;
    Vec3 scale{1.0f};
    int body = -1;  // the simulated body this collider is part of, or -1
  };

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

  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // ---- registration
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Joint& joint);
  void Unregister(Joint& joint);

  // ---- the step
  void Step(float dt);
  void SyncTransforms();
  void SyncCollider(Collider& c);
  void ForgetPairs() { pairs_.Clear(); }

  // ---- queries
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask, bool hitTriggers,
                                    const GameObject* ignore);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask, bool includeTriggers);
  std::optional<RaycastHit> Sweep(const Collider& c, Vec3 from, Vec3 motion, LayerMask mask, const GameObject* ignore);
  Vec3 Velocity(const Rigidbody& rb) const;
  Vec3 AngularVelocity(const Rigidbody& rb) const;
  bool JointHolds(const Joint& joint) const;

  // ---- settings
  void SetLayers(const PhysicsLayers& layers);
  void SetGravity(Vec3 gravity);
  size_t ColliderCount() const { return colliders_.size() - freeColliders_.size(); }
  size_t TouchingTriggerPairCount() const { return pairs_.Count(); }
  size_t ConstraintCount() const { return static_cast<size_t>(world_.getNumConstraints()); }
  const PhysicsLayers& Layers() const { return layers_; }
  Vec3 Gravity() const { return gravity_; }

 private:
  // ---- colliders (PhysicsWorld.cpp)
  void BuildShape(ColliderSlot& s);
  btTransform PoseOf(const Collider& c) const;
  void FollowObject(ColliderSlot& s);
  void AddCollider(ColliderSlot& s);
  void Readd(ColliderSlot& s);
  void SetDriven(ColliderSlot& s, int body);
  void DetachFromBody(ColliderSlot& s);
  BodySlot* SimulatedBodyOf(const Collider& c);

  // ---- bodies (PhysicsWorldBodies.cpp)
  void UpdateBodies();
  btTransform ObjectPose(const GameObject& object) const;
  void StartSimulating(int index);
  void StopSimulating(int index);
  void AddBody(BodySlot& b);
  void ReaddBody(BodySlot& b);
  void RebuildCompound(int index);
  void ApplyFields(BodySlot& b, bool all = false);
  void FollowIfMoved(BodySlot& b);
  void ApplyImpulses(BodySlot& b);
  void WriteBackBodies();

  // ---- joints (PhysicsWorldJoints.cpp)
  void UpdateJoints();
  void UpdateJoint(JointSlot& j);
  BodySlot* RegisteredBody(const Ref<Rigidbody>& ref);
  void MakeConstraint(JointSlot& j, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                      const btTransform& frameB);
  void DropConstraint(JointSlot& j);
  // Before a body leaves the simulation: no constraint may point at it.
  void DropConstraintsOf(const btRigidBody* body);

  // ---- triggers (PhysicsWorld.cpp)
  bool Live(TriggerPairs::Side side) const;
  bool IsTrigger(TriggerPairs::Side side) const { return colliders_[side.slot].collider->isTrigger; }
  void Tell(TriggerPairs::Side self, TriggerPairs::Side other, bool enter);
  void DeliverTriggerEvents();
  RaycastHit MakeHit(const btCollisionObject* o, Vec3 point, Vec3 normal, float distance) const;

  PhysicsWorld& owner_;
  TriggerPairs pairs_;  // filled by the dispatcher during collision detection
  btDefaultCollisionConfiguration config_;
  physics_detail::TriggerDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  physics_detail::PairFilter filter_;
  physics_detail::SteppedWorld world_;

  PhysicsLayers layers_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::vector<ColliderSlot> colliders_;
  std::vector<int> freeColliders_;
  std::vector<BodySlot> bodies_;
  std::vector<int> freeBodies_;
  uint32_t lastSerial_ = 0;
  std::vector<int> simulated_;  // simulated bodies, parents before their children
  std::vector<JointSlot> joints_;
  std::vector<int> freeJoints_;
  bool stepping_ = false;

  std::vector<TriggerPairs::Event> events_;
  std::vector<Collider*> scratchColliders_;
  std::vector<const btCollisionObject*> candidates_;
};

}  // namespace lf
