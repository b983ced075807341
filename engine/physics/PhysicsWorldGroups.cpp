// The moving-group half of PhysicsWorld::Impl: a group's colliders are the children of one
// compound in the group object's space. Only the compound is in Bullet's world; each
// collider keeps its own Bullet object (out of the world) for its tag, and leaves the group
// the moment it stops belonging there.
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cassert>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/MovingGroup.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace lf {

using namespace physics_detail;

namespace {

// The chain from a collider up to its group's object was broken (the collider was moved out).
constexpr uint64_t kLostChain = std::numeric_limits<uint64_t>::max();

// Both layers must accept each other, so a one-sided entry in the matrix is not enough.
bool LayersMeet(const PhysicsLayers& layers, int a, int b) {
  return (LayerMask::Of(a).bits & layers.InteractionMask(b).bits) && (LayerMask::Of(b).bits & layers.InteractionMask(a).bits);
}

}  // namespace

namespace physics_detail {

void GroupShape::MoveChild(int index, const btTransform& pose) {
  updateChildTransform(index, pose, false);
  btVector3 min, max;
  getChildShape(index)->getAabb(pose, min, max);
  m_localAabbMin.setMin(min);
  m_localAabbMax.setMax(max);
}

}  // namespace physics_detail

void PhysicsWorld::Impl::Register(MovingGroup& mg) {
  assert(!mg.link_.world && "PhysicsWorld::Register: group is already registered");
  int index = TakeSlot(groups_, freeGroups_);
  GroupSlot& g = groups_[index];
  g.group = &mg;
  if (!g.object) {
    g.object = std::make_unique<btCollisionObject>();
    g.shape = std::make_unique<GroupShape>();
    g.object->setCollisionShape(g.shape.get());
    g.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    g.object->forceActivationState(DISABLE_DEACTIVATION);
  }
  g.holdsTrigger = false;
  ProxyTag::TagGroup(*g.object, index, Role::Group(g.holdsTrigger));
  g.members.clear();
  g.layerBits = 0;
  g.maskBits = 0;
  g.version = 0;
  g.rescaled = false;
  mg.link_.world = &owner_;
  mg.link_.slot = index;
  RefreshGroupPose(g);
  g.rescaled = false;

  // The colliders below that were single, or in a group further up, now move with this one.
  std::vector<Collider*>& below = groupColliders_;
  below.clear();
  mg.gameObject().GetComponentsInChildren(below);
  for (Collider* c : below)
    if (c->link_.world == &owner_) Place(c->link_.slot);
}

void PhysicsWorld::Impl::Unregister(MovingGroup& mg) {
  int index = mg.link_.slot;
  assert(index >= 0 && index < static_cast<int>(groups_.size()) && groups_[index].group == &mg &&
         "PhysicsWorld::Unregister: group is not registered here");
  // Unlinked first, so that GroupOf no longer finds this group and Place sends each member to a
  // group further up or leaves it single.
  mg.link_.world = nullptr;
  mg.link_.slot = -1;
  GroupSlot& g = groups_[index];
  // Taking the last member spares DropChild the swap. The slot is copied because LeaveGroup
  // shortens the list.
  while (!g.members.empty()) {
    int slot = g.members.back();
    LeaveGroup(slot);
    Place(slot);
  }
  g.group = nullptr;
  freeGroups_.push_back(index);
}

size_t PhysicsWorld::Impl::GroupedColliderCount() const { return groupedColliders_; }

// The nearest registered group at or above the collider's object wins; -1 means there is none.
int PhysicsWorld::Impl::GroupOf(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (auto* g = ComponentCast<MovingGroup>(o->ComponentAt(i)); g && g->link_.world == &owner_) return g->link_.slot;
  return -1;
}

void PhysicsWorld::Impl::Place(int slot) {
  ColliderSlot& s = colliders_[slot];
  int target = s.placement.GroupWanted([&] { return GroupOf(*s.collider); });
  if (target == s.placement.Group()) return;
  if (s.placement.IsChild()) LeaveGroup(slot);
  if (target >= 0) JoinGroup(slot, target);
}

void PhysicsWorld::Impl::JoinGroup(int slot, int group) {
  ColliderSlot& s = colliders_[slot];
  GroupSlot& g = groups_[group];
  if (s.object->getBroadphaseHandle()) world_.removeCollisionObject(s.object.get());
  RefreshGroupPose(g);
  const Transform& t = s.collider->transform();
  Vec3 scale = WorldScale(t.LocalToWorld());
  if (!SameScale(scale, s.scale)) {
    s.scale = scale;
    BuildShape(s);
  }
  s.version = t.WorldVersion();
  s.placement.Join(group, static_cast<int>(g.members.size()));
  s.chainStamp = ChainStamp(s);
  g.members.push_back(slot);
  g.shape->addChildShape(PoseInGroup(s), s.shape.get());
  if (g.members.size() == 1) g.shape->Remeasure();
  ++groupedColliders_;

  int layerBits = g.layerBits | static_cast<int>(LayerMask::Of(s.layer).bits);
  int maskBits = g.maskBits | static_cast<int>(layers_.InteractionMask(s.layer).bits);
  bool holdsTrigger = g.holdsTrigger || s.collider->isTrigger;
  bool inWorld = g.object->getBroadphaseHandle() != nullptr;
  if (!inWorld || layerBits != g.layerBits || maskBits != g.maskBits || holdsTrigger != g.holdsTrigger) {
    g.layerBits = layerBits;
    g.maskBits = maskBits;
    g.holdsTrigger = holdsTrigger;
    ProxyTag::SetRole(*g.object, Role::Group(g.holdsTrigger));
    if (inWorld) world_.removeCollisionObject(g.object.get());
    world_.addCollisionObject(g.object.get(), g.layerBits, g.maskBits);
  } else {
    world_.updateSingleAabb(g.object.get());
  }
}

void PhysicsWorld::Impl::DropChild(int slot) {
  ColliderSlot& s = colliders_[slot];
  GroupSlot& g = groups_[s.placement.Group()];
  int child = s.placement.Child();
  int last = static_cast<int>(g.members.size()) - 1;
  // Bullet fills the hole with the last child; the member list does the same.
  g.shape->removeChildShapeByIndex(child);
  if (child != last) {
    g.members[child] = g.members[last];
    colliders_[g.members[child]].placement.Renumber(child);
  }
  g.members.pop_back();
  s.placement.Leave();
  --groupedColliders_;
  if (g.members.empty()) {
    if (g.object->getBroadphaseHandle()) world_.removeCollisionObject(g.object.get());
    g.layerBits = 0;
    g.maskBits = 0;
    g.holdsTrigger = false;
    ProxyTag::SetRole(*g.object, Role::Group(g.holdsTrigger));
  }
}

// The collider's own object did not move while the group carried it, so it gets the current pose
// before it enters the world. It ends up single: callers that want it in another group call Place
// afterwards.
void PhysicsWorld::Impl::LeaveGroup(int slot) {
  DropChild(slot);
  ColliderSlot& s = colliders_[slot];
  s.object->setWorldTransform(PoseOf(*s.collider));
  AddCollider(s);
  FollowObject(s);
}

void PhysicsWorld::Impl::RefreshGroupPose(GroupSlot& g) {
  const Transform& t = g.group->transform();
  if (t.WorldVersion() == g.version) return;
  g.version = t.WorldVersion();
  Vec3 scale = WorldScale(t.LocalToWorld());
  // Bullet's transform carries no scale, and ChainStamp does not look at the group's own object,
  // so this flag is what tells SyncMember to measure the members again.
  if (!SameScale(scale, g.scale)) {
    g.scale = scale;
    g.rescaled = true;
  }
  g.object->setWorldTransform(ObjectPose(g.group->gameObject()));
  if (g.object->getBroadphaseHandle()) world_.updateSingleAabb(g.object.get());
}

// Goes before the members are synced, since PoseInGroup measures them against the group's pose.
void PhysicsWorld::Impl::SyncGroups() {
  for (GroupSlot& g : groups_)
    if (g.group) RefreshGroupPose(g);
}

// Goes after all members are synced: each of them has to see `rescaled`, and bounds widened by
// many members reach the broadphase in one update.
void PhysicsWorld::Impl::EndGroupSync() {
  for (GroupSlot& g : groups_) {
    if (!g.group) continue;
    g.rescaled = false;
    if (g.boundsGrew && g.object->getBroadphaseHandle()) world_.updateSingleAabb(g.object.get());
    g.boundsGrew = false;
  }
}

// A member whose object moved within the group (or left it, or changed size) is measured
// again; one that merely rode along with the group costs a walk up to the group's object.
void PhysicsWorld::Impl::SyncMember(int slot) {
  ColliderSlot& s = colliders_[slot];
  GroupSlot& g = groups_[s.placement.Group()];
  uint64_t stamp = ChainStamp(s);
  if (stamp == s.chainStamp && !g.rescaled) return;
  const Transform& t = s.collider->transform();
  if (stamp == kLostChain || !SameScale(WorldScale(t.LocalToWorld()), s.scale)) {
    LeaveGroup(slot);
    Place(slot);
    return;
  }
  s.chainStamp = stamp;
  s.version = t.WorldVersion();
  g.shape->MoveChild(s.placement.Child(), PoseInGroup(s));
  g.boundsGrew = true;
}

uint64_t PhysicsWorld::Impl::ChainStamp(const ColliderSlot& s) const {
  const GameObject* top = &groups_[s.placement.Group()].group->gameObject();
  uint64_t stamp = 0;
  for (const GameObject* o = &s.collider->gameObject(); o != top; o = o->Parent()) {
    if (!o) return kLostChain;
    stamp = std::max(stamp, o->transform().LocalStamp());
  }
  return stamp;
}

btTransform PhysicsWorld::Impl::PoseInGroup(const ColliderSlot& s) const {
  return groups_[s.placement.Group()].object->getWorldTransform().inverseTimes(PoseOf(*s.collider));
}

btTransform PhysicsWorld::Impl::WorldPose(const ColliderSlot& s) const {
  if (!s.placement.IsChild()) return s.object->getWorldTransform();
  const GroupSlot& g = groups_[s.placement.Group()];
  return g.object->getWorldTransform() * g.shape->getChildTransform(s.placement.Child());
}

void PhysicsWorld::Impl::RefilterGroups() {
  for (GroupSlot& g : groups_) {
    // An empty group is not in the world, so there is nothing to add again.
    if (!g.group || g.members.empty()) continue;
    // Counted from zero, so layers that no member has any more drop out here.
    g.layerBits = 0;
    g.maskBits = 0;
    for (int slot : g.members) {
      g.layerBits |= static_cast<int>(LayerMask::Of(colliders_[slot].layer).bits);
      g.maskBits |= static_cast<int>(layers_.InteractionMask(colliders_[slot].layer).bits);
    }
    world_.removeCollisionObject(g.object.get());
    world_.addCollisionObject(g.object.get(), g.layerBits, g.maskBits);
  }
}

// The members' layer bits only grow while the group lives: a wider filter lets more pairs
// through to the per-collider tests, never fewer.
void PhysicsWorld::Impl::MemberLayerChanged(int slot) {
  ColliderSlot& s = colliders_[slot];
  GroupSlot& g = groups_[s.placement.Group()];
  int layerBits = g.layerBits | static_cast<int>(LayerMask::Of(s.layer).bits);
  int maskBits = g.maskBits | static_cast<int>(layers_.InteractionMask(s.layer).bits);
  g.layerBits = layerBits;
  g.maskBits = maskBits;
  world_.removeCollisionObject(g.object.get());
  world_.addCollisionObject(g.object.get(), g.layerBits, g.maskBits);
}

// ---- trigger pairs through groups

void PhysicsWorld::Impl::ChildrenTouching(const btCollisionObject& group, const btConvexShape& shape,
                                          const btTransform& pose, std::vector<int>& out) const {
  btVector3 min, max;
  shape.getAabb(pose, min, max);
  const GroupSlot& g = groups_[ProxyTag::SlotOf(group)];
  ChildrenInBox(group, min, max, [&](int child) { out.push_back(g.members[child]); });
}

// One trigger is enough, and two triggers count as well.
bool PhysicsWorld::Impl::MayTrigger(const ColliderSlot& x, const ColliderSlot& y) const {
  return (x.collider->isTrigger || y.collider->isTrigger) && &x.collider->gameObject() != &y.collider->gameObject() &&
         LayersMeet(layers_, x.layer, y.layer);
}

// The cheap filter runs before the exact shape test. The poses are passed in because a group
// member's own Bullet object does not hold its current one.
void PhysicsWorld::Impl::AddIfTouching(int x, const btTransform& poseX, int y, const btTransform& poseY) {
  const ColliderSlot& sx = colliders_[x];
  const ColliderSlot& sy = colliders_[y];
  if (!MayTrigger(sx, sy)) return;
  if (ShapesTouch(sx.shape.get(), poseX, sy.shape.get(), poseY))
    pairs_.Add({x, sx.serial}, {y, sy.serial});
}

void PhysicsWorld::Impl::GroupTriggerPairs(const btCollisionObject& a, const btCollisionObject& b) {
  bool aIsGroup = ProxyTag::RoleOf(a).IsGroup();
  bool bIsGroup = ProxyTag::RoleOf(b).IsGroup();
  if (aIsGroup && bIsGroup) {
    // Only the children of one group that reach into the other can touch its children.
    btVector3 min, max;
    b.getCollisionShape()->getAabb(b.getWorldTransform(), min, max);
    touchingA_.clear();
    ChildrenInBox(a, min, max, [&](int child) { touchingA_.push_back(child); });
    const GroupSlot& ga = groups_[ProxyTag::SlotOf(a)];
    for (int child : touchingA_) {
      int x = ga.members[child];
      btTransform poseX = a.getWorldTransform() * ga.shape->getChildTransform(child);
      touchingB_.clear();
      ChildrenTouching(b, *colliders_[x].shape, poseX, touchingB_);
      for (int y : touchingB_) AddIfTouching(x, poseX, y, WorldPose(colliders_[y]));
    }
    return;
  }
  const btCollisionObject& group = aIsGroup ? a : b;
  const btCollisionObject& single = aIsGroup ? b : a;
  int x = ProxyTag::SlotOf(single);
  touchingB_.clear();
  ChildrenTouching(group, *colliders_[x].shape, single.getWorldTransform(), touchingB_);
  for (int y : touchingB_) AddIfTouching(x, single.getWorldTransform(), y, WorldPose(colliders_[y]));
}

bool PhysicsWorld::Impl::ChildrenMayCollide(int x, int y) const {
  const ColliderSlot& sx = colliders_[x];
  const ColliderSlot& sy = colliders_[y];
  if (!sx.placement.IsChild() && !sy.placement.IsChild()) return true;  // two bodies: judged whole by the broadphase
  const ColliderSlot& member = sx.placement.IsChild() ? sx : sy;
  const ColliderSlot& other = sx.placement.IsChild() ? sy : sx;
  if (member.collider->isTrigger || !other.placement.IsPart()) return false;
  int body = other.placement.Body();
  return LayersMeet(layers_, member.layer, dynamics_.BodyLayer(body)) &&
         !Related(dynamics_.BodyObject(body), member.collider->gameObject());
}

bool PhysicsWorld::Impl::ChildPairCallback(const btCollisionShape* a, const btCollisionShape* b) {
  const Collider* c = ProxyTag::ColliderOf(*a);
  if (!c || !c->link_.world || !ProxyTag::ColliderOf(*b)) return true;
  return c->link_.world->impl_->ChildrenMayCollide(ProxyTag::SlotOf(*a), ProxyTag::SlotOf(*b));
}

// Bullet asks one process-wide hook whether two children of two compounds (a body's and a
// group's) may collide; neither the world nor the dispatcher has a hook of its own for it, and
// only a collision algorithm of our own would. The hook needs no world: each child shape names
// its collider, and the collider the world it is registered in. So it is installed once, by
// the first world made, and stays for the process, also between worlds (an unregistered
// collider's children may always collide). Nothing else may set it.
void PhysicsWorld::Impl::InstallChildPairHook() {
  assert((!gCompoundCompoundChildShapePairCallback || gCompoundCompoundChildShapePairCallback == &ChildPairCallback) &&
         "PhysicsWorld: something else set Bullet's compound child-pair hook");
  gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
}

// `impl` must point to an Impl, as the cast does not check it.
void PhysicsWorld::Impl::GroupPairsCallback(void* impl, const btCollisionObject& a, const btCollisionObject& b) {
  static_cast<Impl*>(impl)->GroupTriggerPairs(a, b);
}

}  // namespace lf
