#pragma once
// PhysicsWorld::Impl: the world's Bullet objects and its collision space, the space the road's
// triggers and queries live in. Internal to engine/physics: PhysicsWorld.cpp holds the world,
// its colliders, queries and triggers; PhysicsWorldGroups.cpp the moving groups, whose
// colliders share one compound shape. The simulation (rigid bodies, joints) is its Dynamics,
// which shares the Bullet world and asks it for the colliders a body is made of.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/ColliderPlacement.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/PhysicsWorldDynamics.h"
#include "engine/physics/ProxyTag.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneHeap.h"

namespace lf {

namespace physics_detail {

using Role = ProxyTag::Role;

// Pairs exist only where someone needs them: a trigger watching a collider, or a simulated
// body against something solid. Two colliders that merely move (the scrolling road) never pair.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Trigger pairs only need to know whether they touch: they skip Bullet's contact manifolds
// and go straight into this step's pair list (a pair with a group goes to `groupPairs`, which
// looks at the colliders inside). Body pairs take Bullet's usual path.
class TriggerDispatcher final : public btCollisionDispatcher {
 public:
  using GroupPairs = void (*)(void* context, const btCollisionObject& a, const btCollisionObject& b);
  TriggerDispatcher(btCollisionConfiguration* config, TriggerPairs& pairs, GroupPairs groupPairs, void* context);

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  TriggerPairs& pairs_;
  GroupPairs groupPairs_;
  void* context_;
};

// Whether two convex shapes at their poses touch or overlap, margins included.
bool ShapesTouch(const btConvexShape* sa, const btTransform& ta, const btConvexShape* sb, const btTransform& tb);

inline Vec3 WorldScale(const Mat4& m) {
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

inline bool SameScale(Vec3 a, Vec3 b) {
  Vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z}) <= 1e-5f * std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z), 1.0f});
}

// The bones of one ragdoll overlap at their joints; they must not push each other apart.
inline bool Related(const GameObject& x, const GameObject& y) { return &x == &y || x.IsChildOf(&y) || y.IsChildOf(&x); }

// Child `child` of a group's compound: its shape is tagged with its collider.
inline const btCollisionShape* ChildShape(const btCollisionObject& group, int child) {
  return static_cast<const btCompoundShape*>(group.getCollisionShape())->getChildShape(child);
}

// Calls `visit(childIndex)` for each child of a group whose bounds meet the world box.
template <class Visit>
void ChildrenInBox(const btCollisionObject& group, const btVector3& min, const btVector3& max, Visit&& visit) {
  auto* shape = static_cast<const btCompoundShape*>(group.getCollisionShape());
  const btDbvt* tree = shape->getDynamicAabbTree();
  if (!tree || !tree->m_root) return;
  btVector3 half = (max - min) * 0.5f;
  btTransform boxInGroup = group.getWorldTransform().inverseTimes(btTransform(btQuaternion::getIdentity(), min + half));
  btVector3 localMin, localMax;
  btTransformAabb(half, 0.0f, boxInGroup, localMin, localMax);
  struct Collect final : btDbvt::ICollide {
    explicit Collect(Visit& v) : visit(v) {}
    void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }
    Visit& visit;
  } collect(visit);
  tree->collideTV(tree->m_root, btDbvtVolume::FromMM(localMin, localMax), collect);
}

// A group's compound. Removing or moving one child would make Bullet measure every child
// again; the group's bounds only have to hold its children, so they just grow, and are
// measured afresh when the group starts over empty.
class GroupShape final : public btCompoundShape {
 public:
  GroupShape() : btCompoundShape(true, 16) {}
  void recalculateLocalAabb() override {
    if (exact_) btCompoundShape::recalculateLocalAabb();
  }
  void Remeasure() {
    exact_ = true;
    recalculateLocalAabb();
    exact_ = false;
  }
  // Moves child `index` to `pose` (in the group's space) and grows the bounds to hold it.
  void MoveChild(int index, const btTransform& pose);

 private:
  bool exact_ = false;
};

// Bullet refreshes the bounds of every active object each step; colliders are refreshed by
// the sync pass when their object moved, so here only simulated bodies need it.
class SteppedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

}  // namespace physics_detail

class PhysicsWorld::Impl final : public PhysicsWorld::Dynamics::Parts {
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
    bool trigger = false;  // as it registered: its Bullet object was made for that
    // As a group's child its own object is out of Bullet's world.
    ColliderPlacement placement;
    // As a group's child: the largest LocalStamp from the object up to the group's object
    // when the pose in the group was last taken.
    uint64_t chainStamp = 0;
  };

  struct GroupSlot {
    MovingGroup* group = nullptr;  // null: free slot
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<physics_detail::GroupShape> shape;
    // Collider slots, by child index; on the SceneHeap, as they come with a chunk's spawn.
    std::vector<int, SceneAllocator<int>> members;
    uint64_t version = 0;      // the object's WorldVersion when its pose was last taken
    Vec3 scale{1.0f};
    bool rescaled = false;     // its world scale changed this step: every member is measured again
    bool boundsGrew = false;   // a member moved: the broadphase needs the new bounds
    int layerBits = 0;         // broadphase group: the members' layers
    int maskBits = 0;          // broadphase mask: what the members' layers interact with
    bool holdsTrigger = false; // a member is a trigger volume (its role says so)
  };

  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // ---- registration
  void Register(Collider& c);
  void Unregister(Collider& c);

  // ---- the step
  void Step(float dt);
  void SyncTransforms();
  void SyncCollider(Collider& c);
  void ForgetPairs() { pairs_.Clear(); }

  // ---- groups (PhysicsWorldGroups.cpp)
  void Register(MovingGroup& g);
  void Unregister(MovingGroup& g);
  size_t GroupedColliderCount() const;
  // The trigger pairs between the colliders of two broadphase entries, one of them (or both) a
  // group; called by the dispatcher for each such pair the broadphase keeps.
  void GroupTriggerPairs(const btCollisionObject& a, const btCollisionObject& b);
  // Whether child shapes of two compounds may collide: a body's child against a group's child
  // passes the same tests a body and a single collider pass in the broadphase.
  bool ChildrenMayCollide(int slotA, int slotB) const;
  // Bullet's hooks: the dispatcher's for trigger pairs through a group, and the compound
  // algorithm's for child pairs (a child shape carries its collider and slot).
  static void GroupPairsCallback(void* impl, const btCollisionObject& a, const btCollisionObject& b);
  static bool ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b);
  static void InstallChildPairHook();

  // ---- queries
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask, bool hitTriggers,
                                    const GameObject* ignore);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask, bool includeTriggers);
  std::optional<RaycastHit> Sweep(const Collider& c, Vec3 from, Vec3 motion, LayerMask mask, const GameObject* ignore);

  // ---- settings
  void SetLayers(const PhysicsLayers& layers);
  size_t ColliderCount() const { return colliders_.size() - freeColliders_.size(); }
  size_t TouchingTriggerPairCount() const { return pairs_.Count(); }
  const PhysicsLayers& Layers() const { return layers_; }
  Dynamics& dynamics() { return dynamics_; }
  const Dynamics& dynamics() const { return dynamics_; }

  // ---- a body's parts (Dynamics::Parts)
  void Gather(int body, const Rigidbody& rb, btCompoundShape& compound, const btTransform& toBody) override;
  void FreeAll(int body) override;

 private:
  // ---- colliders (PhysicsWorld.cpp)
  void BuildShape(ColliderSlot& s);
  btTransform PoseOf(const Collider& c) const;
  void FollowObject(ColliderSlot& s);
  void AddCollider(ColliderSlot& s);
  void Readd(ColliderSlot& s);
  // The placement's moves as Bullet sees them.
  void RetagRole(ColliderSlot& s);
  void MakePart(int slot, int body);
  void MakeSingle(int slot);
  void DetachFromBody(ColliderSlot& s);

  // ---- triggers (PhysicsWorld.cpp)
  bool Live(TriggerPairs::Side side) const;
  bool IsTrigger(TriggerPairs::Side side) const { return colliders_[side.slot].collider->isTrigger; }
  void Tell(TriggerPairs::Side self, TriggerPairs::Side other, bool enter);
  void DeliverTriggerEvents();
  RaycastHit MakeHit(int slot, Vec3 point, Vec3 normal, float distance) const;
  btTransform WorldPose(const ColliderSlot& s) const;

  // ---- groups (PhysicsWorldGroups.cpp)
  int GroupOf(const Collider& c) const;
  void Place(int slot);
  void JoinGroup(int slot, int group);
  void LeaveGroup(int slot);
  void SyncGroups();
  void SyncMember(int slot);
  uint64_t ChainStamp(const ColliderSlot& s) const;
  btTransform PoseInGroup(const ColliderSlot& s) const;
  void DropChild(int slot);
  void RefreshGroupPose(GroupSlot& g);
  void EndGroupSync();
  void RefilterGroups();
  void MemberLayerChanged(int slot);
  void ChildrenTouching(const btCollisionObject& group, const btConvexShape& shape, const btTransform& pose,
                        std::vector<int>& out) const;
  bool MayTrigger(const ColliderSlot& x, const ColliderSlot& y) const;
  void AddIfTouching(int x, const btTransform& poseX, int y, const btTransform& poseY);

  // First: Bullet's objects below allocate through the heap from their construction on.
  struct HeapInstalled {
    HeapInstalled() { BulletHeap::Install(); }
  } heap_;
  PhysicsWorld& owner_;
  TriggerPairs pairs_;  // filled by the dispatcher during collision detection
  btDefaultCollisionConfiguration config_;
  physics_detail::TriggerDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  physics_detail::PairFilter filter_;
  physics_detail::SteppedWorld world_;

  PhysicsLayers layers_;
  std::vector<ColliderSlot> colliders_;
  std::vector<int> freeColliders_;
  // After the Bullet world and the layers; its bodies' compounds go before the collider
  // shapes they hold, and after the groups (Bullet's heap hands blocks out again in the order
  // they were freed, so the order here shapes the next world's memory).
  Dynamics dynamics_;
  uint32_t lastSerial_ = 0;
  std::vector<GroupSlot> groups_;
  std::vector<int> freeGroups_;
  size_t groupedColliders_ = 0;
  bool stepping_ = false;

  std::vector<TriggerPairs::Event> events_;
  std::vector<Collider*> scratchColliders_;
  std::vector<Collider*> groupColliders_;  // the colliders below a group as it registers; reused
  std::vector<int> candidates_;  // collider slots
  std::vector<int> formerParts_; // collider slots, while a body's compound is rebuilt
  mutable std::vector<int> touchingA_;
  mutable std::vector<int> touchingB_;
};

}  // namespace lf
