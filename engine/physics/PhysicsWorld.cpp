/*
 * Keeps a Bullet world in step with the engine's objects and answers rays, ball overlaps and shape
 * sweeps against it. Colliders live in numbered slots, each holding a shape, a kinematic Bullet
 * object and a serial; slot and serial together name one registration. A step syncs poses, updates
 * the bodies, simulates or only detects collisions, and then delivers trigger events gathered by
 * the dispatcher's near callback. Filters read the role and slot tagged on each Bullet object, so
 * tags must be right before an object enters the world. Bodies and joints are passed on to the
 * dynamics part.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/physics/MovingGroup.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace lf {

using namespace physics_detail;

namespace {

// The newest world of the current runtime, which colliders and bodies register with.
struct NewestWorld {
  // Null until a world is constructed, and null again once the newest one is destroyed; an older
  // world still alive is not put back.
  PhysicsWorld* world = nullptr;
};

constexpr float kMaxSimulationStep = 1.0f / 30.0f;  // seconds
constexpr float kMinSimulationStep = 1.0e-6f;       // seconds; Bullet skips shorter steps
constexpr float kMaxRayLength = 1.0e5f;             // world units; longer rays lose precision
constexpr float kBoxMargin = 0.04f;                 // Bullet's default; shrunk for small boxes
// How far the broadphase stretches a moving collider's bounds ahead of it, in its own
// half-sizes. Colliders that scroll every frame then refit the tree every few frames instead
// of every frame; fatter bounds would make rays slower than the refits they save.
constexpr float kVelocityPrediction = 1.0f;

// NaN and infinity both fail, so the queries return empty before such values reach Bullet.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Collider* ColliderOf(const btCollisionObject* o) { return ProxyTag::ColliderOf(*o); }

// A null root stands for "ignore nothing", so no object is in its subtree.
bool InSubtree(const GameObject& object, const GameObject* root) {
  return root && (&object == root || object.IsChildOf(root));
}

// The collider a query met: a single collider's object, or a group's child (from the part
// index Bullet hands with the result).
Collider* ColliderMet(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* part) {
  if (!ProxyTag::RoleOf(*o).IsGroup()) return ColliderOf(o);
  // Without a part index the child cannot be told, and the filters drop a hit whose collider is
  // null.
  if (!part) return nullptr;
  return ProxyTag::ColliderOf(*ChildShape(*o, part->m_triangleIndex));
}
// The -1 for a group hit without a part never becomes a result: both filters have already dropped
// that hit because ColliderMet gave null.
int SlotMet(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* part) {
  if (!ProxyTag::RoleOf(*o).IsGroup()) return ProxyTag::SlotOf(*o);
  return part ? ProxyTag::SlotOf(*ChildShape(*o, part->m_triangleIndex)) : -1;
}

// Not for groups: PairFilter tests IsGroup before it asks for owners.
const GameObject& OwnerOf(const btCollisionObject* o) {
  if (ProxyTag::RoleOf(*o).IsBody()) return ProxyTag::BodyOf(*o)->gameObject();
  return ColliderOf(o)->gameObject();
}

}  // namespace

namespace physics_detail {

// Measures the gap between the cores and compares it with the two margins, which stand for the
// rounded skin around them. The difference of the origins is only the solver's first guess at a
// direction.
bool ShapesTouch(const btConvexShape* sa, const btTransform& ta, const btConvexShape* sb, const btTransform& tb) {
  btGjkEpaSolver2::sResults result;
  // Distance works on the shapes without their margins (a ball is its centre, a capsule its
  // segment) and fails when those cores overlap, or (rarely) when they just touch.
  if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), result)) return true;
  // Two balls of radius 0.5 with centres 0.9 apart have point cores 0.9 apart and margins adding
  // up to 1.0, so they touch; at 1.1 apart they don't. Exactly equal counts as touching.
  return result.distance <= sa->getMargin() + sb->getMargin();
}

}  // namespace physics_detail

namespace {

// The casts hold only for convex shapes, so a group or a body with its compound must not come
// here; NearCallback sends both elsewhere.
bool ObjectsTouch(const btCollisionObject& a, const btCollisionObject& b) {
  return ShapesTouch(static_cast<const btConvexShape*>(a.getCollisionShape()), a.getWorldTransform(),
                     static_cast<const btConvexShape*>(b.getCollisionShape()), b.getWorldTransform());
}

// Whether a query may see `c`: on a layer of `mask`, outside `ignore`'s subtree.
bool Seen(const Collider& c, LayerMask mask, const GameObject* ignore) {
  const GameObject& object = c.gameObject();
  return mask.Contains(object.Layer()) && !InSubtree(object, ignore);
}

// Judges single colliders before their shape is tested, and a group's children only once they are
// hit, since one group can mix layers and triggers.
class RayFilter final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayFilter(const btVector3& from, const btVector3& to, LayerMask mask, bool hitTriggers, const GameObject* ignore)
      : ClosestRayResultCallback(from, to), mask_(mask), hitTriggers_(hitTriggers), ignore_(ignore) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Role role = ProxyTag::RoleOf(*o);
    if (role.IsGroup()) return true;  // its children are judged as they are hit
    // Bodies are passed over because their parts stay in Bullet's world as colliders and are hit
    // there.
    if (!role.IsCollider()) return false;
    if (role.HasTrigger() && !hitTriggers_) return false;
    return Seen(*ColliderOf(o), mask_, ignore_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (ProxyTag::RoleOf(*result.m_collisionObject).IsGroup()) {
      Collider* c = ColliderMet(result.m_collisionObject, result.m_localShapeInfo);
      // Returning the fraction unchanged leaves the ray as long as it was, so a rejected child
      // does not hide what lies behind it.
      if (!c || (c->isTrigger && !hitTriggers_) || !Seen(*c, mask_, ignore_)) return m_closestHitFraction;
    }
    // Bullet reports a hit only when it is nearer than the closest so far, so the last slot
    // written belongs to the same collider as the point and normal the base class keeps.
    slot = SlotMet(result.m_collisionObject, result.m_localShapeInfo);
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int slot = -1;  // of the nearest collider hit

 private:
  LayerMask mask_;
  bool hitTriggers_;
  const GameObject* ignore_;
};

// Works like RayFilter, except that triggers never count and surfaces the shape isn't moving into
// are dropped. The two ends must differ, or there is no direction to normalize; Sweep turns away
// tiny motions first.
class SweepFilter final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepFilter(const btVector3& from, const btVector3& to, LayerMask mask, const GameObject* ignore)
      : ClosestConvexResultCallback(from, to), mask_(mask), ignore_(ignore), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Role role = ProxyTag::RoleOf(*o);
    if (role.IsGroup()) return true;  // its children are judged as they are hit
    if (!role.IsCollider() || role.HasTrigger()) return false;
    return Seen(*ColliderOf(o), mask_, ignore_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (ProxyTag::RoleOf(*result.m_hitCollisionObject).IsGroup()) {
      Collider* c = ColliderMet(result.m_hitCollisionObject, result.m_localShapeInfo);
      if (!c || c->isTrigger || !Seen(*c, mask_, ignore_)) return m_closestHitFraction;
    }
    int met = SlotMet(result.m_hitCollisionObject, result.m_localShapeInfo);
    // The normal must be in world space to be compared with the motion. For a floor with normal
    // (0, 1, 0), moving straight down gives a dot of -1 and is a hit, while sliding along (1, 0,
    // 0) gives 0 and is dropped.
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // Already touching and moving away (or along): leaving a surface is never blocked.
    if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;
    // Written only after the direction test, so a dropped surface can't leave its slot beside the
    // point and normal of another hit.
    slot = met;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int slot = -1;  // of the nearest collider hit

 private:
  LayerMask mask_;
  const GameObject* ignore_;
  btVector3 direction_;
};

// Collects the slots of the colliders whose bounds meet the box: single ones, and the children
// of groups.
class SphereCandidates final : public btBroadphaseAabbCallback {
 public:
  SphereCandidates(const btVector3& min, const btVector3& max, LayerMask mask, bool includeTriggers,
                   std::vector<int>& out)
      : min_(min), max_(max), mask_(mask), includeTriggers_(includeTriggers), out_(out) {}

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Role role = ProxyTag::RoleOf(*o);
    if (role.IsGroup()) {
      // The group's bounds can meet the box while most of its children lie outside, so the
      // children are tested against the box one by one.
      ChildrenInBox(*o, min_, max_, [this, o](int child) {
        const btCollisionShape& shape = *ChildShape(*o, child);
        if (Wanted(*ProxyTag::ColliderOf(shape))) out_.push_back(ProxyTag::SlotOf(shape));
      });
      return true;
    }
    // Bodies add nothing: the colliders they are made of are met on their own.
    if (!role.IsCollider()) return true;
    if (role.HasTrigger() && !includeTriggers_) return true;
    if (mask_.Contains(ColliderOf(o)->gameObject().Layer())) out_.push_back(ProxyTag::SlotOf(*o));
    return true;
  }

 private:
  // Reads the collider's own flag, since the role tagged on the group's object stands for all its
  // children together.
  bool Wanted(const Collider& c) const {
    return (!c.isTrigger || includeTriggers_) && mask_.Contains(c.gameObject().Layer());
  }

  btVector3 min_, max_;
  LayerMask mask_;
  bool includeTriggers_;
  std::vector<int>& out_;
};

}  // namespace

namespace physics_detail {

// The broadphase asks this when it is about to store a pair and then keeps the answer. A later
// change of layer or role therefore has no effect until the object is removed and added back, as
// Readd does.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // Both sides must accept each other's layer; one willing side is not enough.
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
  if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
  auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  Role ra = ProxyTag::RoleOf(*a);
  Role rb = ProxyTag::RoleOf(*b);
  Role either = Role::Either(ra, rb);
  if (either.IsBody()) {
    // With a body in the pair, both roles must allow it. This is what keeps a part from colliding
    // with the body it belongs to.
    if (!ra.MeetsBody() || !rb.MeetsBody()) return false;
    // A group is let in whole, before OwnerOf is asked, because it has no single collider to name
    // an owner.
    return either.IsGroup() || !Related(OwnerOf(a), OwnerOf(b));
  }
  // Two solid colliders without a body are both kinematic, so contacts between them would move
  // nothing and the pair is not stored.
  if (!either.HasTrigger()) return false;
  if (either.IsGroup()) return true;  // the colliders inside are judged pair by pair
  return &ColliderOf(a)->gameObject() != &ColliderOf(b)->gameObject();
}

// Keeps `pairs` by reference and `context` as a raw pointer, so both must outlive the dispatcher.
// The context is handed back as the first argument of `groupPairs`.
TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config, TriggerPairs& pairs, GroupPairs groupPairs,
                                     void* context)
    : btCollisionDispatcher(config), pairs_(pairs), groupPairs_(groupPairs), context_(context) {
  setNearCallback(&NearCallback);
}

// Splits the stored pairs in two: those with a body get Bullet's usual contacts, while trigger
// pairs get only a yes or no touch test and are noted for this step, with no contact points made.
void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  Role either = Role::Either(ProxyTag::RoleOf(*a), ProxyTag::RoleOf(*b));
  if (either.IsBody() || !either.HasTrigger()) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The cast is sound because only TriggerDispatcher's constructor installs this callback, and it
  // does so on itself.
  auto& self = static_cast<TriggerDispatcher&>(dispatcher);
  if (either.IsGroup())
    self.groupPairs_(self.context_, *a, *b);
  else if (ObjectsTouch(*a, *b))
    self.pairs_.Add({ProxyTag::SlotOf(*a), ProxyTag::SerialOf(*a)}, {ProxyTag::SlotOf(*b), ProxyTag::SerialOf(*b)});
}

// Walks the non-static bodies instead of every collision object, so colliders standing still cost
// nothing here. The price is that a moved collider must refresh its own bounds, which FollowObject
// does.
void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
  }
}

}  // namespace physics_detail

// Bullet's constructors use what they are handed, so the config must be built before the
// dispatcher, and both before the world. The order of the members in the class decides this, not
// the order of this list.
PhysicsWorld::Impl::Impl(PhysicsWorld& owner)
    : owner_(owner),
      dispatcher_(&config_, pairs_, &GroupPairsCallback, this),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      dynamics_(owner, world_, layers_, *this) {
  InstallChildPairHook();
  broadphase_.setVelocityPrediction(kVelocityPrediction);
  // Must be in place before the first collider is added, since pairs are judged as they are made.
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  world_.setForceUpdateAllAabbs(false);
}

// Joints first, bodies last: what a constraint or a body refers to is still there.
PhysicsWorld::Impl::~Impl() {
  dynamics_.ReleaseJoints();
  for (ColliderSlot& s : colliders_) {
    if (!s.collider) continue;
    if (s.placement.IsChild())
      groups_[s.placement.Group()].shape->removeChildShape(s.shape.get());
    else
      world_.removeCollisionObject(s.object.get());
    // Components may outlive the world; a null link tells them they are registered nowhere and
    // keeps them from calling into freed memory.
    s.collider->link_.world = nullptr;
    s.collider->link_.slot = -1;
  }
  for (GroupSlot& g : groups_) {
    if (!g.group) continue;
    // A group's object may be outside Bullet's world; the broadphase handle shows whether there is
    // anything to remove.
    if (g.object->getBroadphaseHandle()) world_.removeCollisionObject(g.object.get());
    g.group->link_.world = nullptr;
    g.group->link_.slot = -1;
  }
  dynamics_.ReleaseBodies();
}

// Fills a slot, builds the shape at the object's world scale and tags the Bullet object before it
// enters the world, where the filters read those tags.
void PhysicsWorld::Impl::Register(Collider& c) {
  assert(!c.link_.world && "PhysicsWorld::Register: collider is already registered");
  int index = TakeSlot(colliders_, freeColliders_);
  ColliderSlot& s = colliders_[index];
  s.collider = &c;
  // Serials only rise, which gives OverlapSphere its registration order and tells a slot's new
  // collider from the one before it.
  s.serial = ++lastSerial_;
  s.trigger = c.isTrigger;
  s.placement = ColliderPlacement();
  // Unregister leaves the Bullet object in its slot, so a reused slot already has one.
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  const Transform& t = c.transform();
  s.scale = WorldScale(t.LocalToWorld());
  BuildShape(s);
  btCollisionObject& o = *s.object;
  // Kinematic, because the engine's object moves the collider and the solver must not. Triggers
  // also ask for no contact response, so they push nothing.
  o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                      (c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // With sleeping ruled out, the collider stays active for Bullet however long it stands still.
  o.forceActivationState(DISABLE_DEACTIVATION);
  ProxyTag::TagCollider(o, c, index, s.serial, Role::Collider(s.trigger, false));
  o.setWorldTransform(PoseOf(c));
  // Marks the pose just set as current, so SyncCollider leaves the collider alone until its
  // transform changes.
  s.version = t.WorldVersion();
  s.layer = c.gameObject().Layer();
  c.link_.world = &owner_;
  c.link_.slot = index;
  if (int group = GroupOf(c); group >= 0)
    JoinGroup(index, group);
  else
    AddCollider(s);
  dynamics_.ColliderJoined(c);
}

void PhysicsWorld::Impl::Unregister(Collider& c) {
  int index = c.link_.slot;
  assert(index >= 0 && index < static_cast<int>(colliders_.size()) && colliders_[index].collider == &c &&
         "PhysicsWorld::Unregister: collider is not registered here");
  ColliderSlot& s = colliders_[index];
  // Must come first: the body's compound holds a bare pointer to the shape that is freed below.
  DetachFromBody(s);
  if (s.placement.IsChild())
    DropChild(index);
  else
    world_.removeCollisionObject(s.object.get());
  s.object->setCollisionShape(nullptr);
  s.shape.reset();
  s.collider = nullptr;
  // Trigger events still carrying the old serial now fail Live, even before the slot is reused.
  s.serial = 0;
  freeColliders_.push_back(index);
  c.link_.world = nullptr;
  c.link_.slot = -1;
}

// One frame of physics. The order matters: bodies are updated from colliders that already stand
// where their objects are, and handlers run last, when Bullet is no longer walking its data.
void PhysicsWorld::Impl::Step(float dt) {
  assert(!stepping_ && "PhysicsWorld::PhysicsStep: called from inside a physics step");
  stepping_ = true;
  SyncTransforms();
  dynamics_.Update();
  // With time frozen, the pairs are neither begun nor ended, so touching pairs stay remembered and
  // are not reported as exits.
  if (dt > kMinSimulationStep) {
    pairs_.BeginStep();
    if (dynamics_.Simulating()) {
      // Zero substeps makes Bullet take one step of exactly this length. A dt of 0.016 is used as
      // it is; a dt of 0.05 is cut to about 0.033.
      world_.stepSimulation(std::min(dt, kMaxSimulationStep), 0);
      dynamics_.WriteBack();
      // WriteBack has moved objects, so the colliders follow once more; otherwise queries after
      // the step would see them where they stood before it.
      SyncTransforms();
    } else {
      // With nothing to simulate, the collision pass alone still finds the trigger pairs.
      world_.performDiscreteCollisionDetection();
    }
    pairs_.EndStep(events_);
    DeliverTriggerEvents();
  }
  // Cleared only after the events are delivered, so a handler that starts another step meets the
  // assert above.
  stepping_ = false;
}

void PhysicsWorld::Impl::SyncTransforms() {
  SyncGroups();
  for (int i = 0; i < static_cast<int>(colliders_.size()); ++i) {
    ColliderSlot& s = colliders_[i];
    if (!s.collider) continue;
    SyncCollider(*s.collider);
    // The version check in SyncCollider covers only the transform, so the layer is compared here
    // on its own.
    int layer = s.collider->gameObject().Layer();
    if (layer == s.layer) continue;
    s.layer = layer;
    if (s.placement.IsChild())
      MemberLayerChanged(i);
    else
      Readd(s);
  }
  EndGroupSync();
}

void PhysicsWorld::Impl::SyncCollider(Collider& c) {
  int slot = c.link_.slot;
  ColliderSlot& s = colliders_[slot];
  if (s.placement.IsChild()) {
    SyncMember(slot);
    return;
  }
  if (c.transform().WorldVersion() == s.version) return;
  FollowObject(s);
  // Moved under a group (or its group came back): from now on it moves with the group.
  if (!s.placement.IsPart() && !groups_.empty()) Place(slot);
}

std::optional<RaycastHit> PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask,
                                                      bool hitTriggers, const GameObject* ignore) {
  float lengthSq = glm::dot(direction, direction);
  // Written as !(length > 0) so that NaN is refused along with zero and negative lengths. An
  // infinite length passes and is cut to the longest ray below.
  if (!Finite(origin) || !Finite(direction) || lengthSq < 1e-12f || !(length > 0.0f)) return std::nullopt;
  length = std::min(length, kMaxRayLength);
  Vec3 dir = direction / std::sqrt(lengthSq);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  RayFilter ray(from, to, mask, hitTriggers, ignore);
  world_.rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  return MakeHit(ray.slot, ToVec(ray.m_hitPointWorld), ToVec(ray.m_hitNormalWorld),
                 ray.m_closestHitFraction * length);
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                         bool includeTriggers) {
  std::vector<Collider*> result;
  // A radius of 0 is allowed and asks what touches the point.
  if (!Finite(centre) || !(radius >= 0.0f) || !std::isfinite(radius)) return result;
  candidates_.clear();
  btVector3 reach(radius, radius, radius);
  SphereCandidates collect(ToBt(centre) - reach, ToBt(centre) + reach, mask, includeTriggers, candidates_);
  broadphase_.aabbTest(ToBt(centre) - reach, ToBt(centre) + reach, collect);
  // Slot order is not registration order, because slots are reused: a collider that takes over
  // slot 0 gets a higher serial than the one already in slot 2.
  std::sort(candidates_.begin(), candidates_.end(),
            [this](int x, int y) { return colliders_[x].serial < colliders_[y].serial; });
  for (int slot : candidates_) {
    const ColliderSlot& s = colliders_[slot];
    btTransform pose = WorldPose(s);
    if (s.geometry.TouchesSphere(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()), centre, radius))
      result.push_back(s.collider);
  }
  return result;
}

// `from` is where the shape's centre starts, not the object's origin. The filter does not single
// out `c` itself, so the mask or `ignore` has to leave it out.
std::optional<RaycastHit> PhysicsWorld::Impl::Sweep(const Collider& c, Vec3 from, Vec3 motion, LayerMask mask,
                                                    const GameObject* ignore) {
  if (!c.link_.world || !Finite(from) || !Finite(motion)) return std::nullopt;
  float length = glm::length(motion);
  if (length < 1e-6f) return std::nullopt;
  const ColliderSlot& s = colliders_[c.link_.slot];
  btQuaternion rotation = WorldPose(s).getRotation();
  btTransform start(rotation, ToBt(from));
  btTransform end(rotation, ToBt(from + motion));
  SweepFilter sweep(start.getOrigin(), end.getOrigin(), mask, ignore);
  world_.convexSweepTest(s.shape.get(), start, end, sweep, 0.0f);
  if (!sweep.hasHit()) return std::nullopt;
  return MakeHit(sweep.slot, ToVec(sweep.m_hitPointWorld), ToVec(sweep.m_hitNormalWorld),
                 sweep.m_closestHitFraction * length);
}

void PhysicsWorld::Impl::SetLayers(const PhysicsLayers& layers) {
  // Stored before the loop, because AddCollider reads the new matrix from here.
  layers_ = layers;
  for (ColliderSlot& s : colliders_)
    if (s.collider && !s.placement.IsChild()) Readd(s);
  RefilterGroups();
  dynamics_.Refilter();
}

void PhysicsWorld::Impl::BuildShape(ColliderSlot& s) {
  // The scaled geometry is kept beside the Bullet shape, since OverlapSphere tests against it.
  s.geometry = ColliderGeometry::Scaled(s.collider->Shape(), s.scale);
  const ColliderGeometry& g = s.geometry;
  switch (g.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      // The margin lies inside the box; a box thinner than it would turn inside out.
      float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
      // A box with half extents (0.5, 0.02, 0.5) gets a margin of 0.01 instead of 0.04, which
      // would be more than its half thickness.
      box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
      s.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      s.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    case ColliderShape::Kind::Capsule:
      // Bullet's capsule height runs between the centres of the two caps, without the caps. A half
      // segment of 0.5 with radius 0.3 gives height 1.0 and a full length of 1.6.
      if (g.axis == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(g.radius, g.halfSegment * 2.0f);
      else if (g.axis == 2)
        s.shape = std::make_unique<btCapsuleShapeZ>(g.radius, g.halfSegment * 2.0f);
      else
        s.shape = std::make_unique<btCapsuleShape>(g.radius, g.halfSegment * 2.0f);
      break;
  }
  // The index comes from the address of `s`, so `s` must be the element inside colliders_ and
  // never a copy.
  ProxyTag::TagShape(*s.shape, *s.collider, static_cast<int>(&s - colliders_.data()));
  s.object->setCollisionShape(s.shape.get());
}

// The full matrix places the centre, so scale and offset count: a centre of (0, 1, 0) on an
// unrotated object at the origin with scale 2 lands at (0, 2, 0). Only the rotation goes into the
// pose, as the scale is already in the shape.
btTransform PhysicsWorld::Impl::PoseOf(const Collider& c) const {
  const Transform& t = c.transform();
  Vec3 centre = Vec3(t.LocalToWorld() * Vec4(c.center, 1.0f));
  return btTransform(ToBt(t.Rotation()), ToBt(centre));
}

void PhysicsWorld::Impl::FollowObject(ColliderSlot& s) {
  const Transform& t = s.collider->transform();
  Vec3 scale = WorldScale(t.LocalToWorld());
  if (!SameScale(scale, s.scale)) {
    s.scale = scale;
    // The compound still points to the old shape, so it has to let go before the shape is
    // replaced.
    DetachFromBody(s);
    // Held until the end of the block, so the old shape is still alive while the pairs drop the
    // collision data Bullet cached for it.
    std::unique_ptr<btConvexInternalShape> old = std::move(s.shape);
    BuildShape(s);
    if (btBroadphaseProxy* proxy = s.object->getBroadphaseHandle())
      broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
  }
  s.object->setWorldTransform(PoseOf(*s.collider));
  world_.updateSingleAabb(s.object.get());
  s.version = t.WorldVersion();
}

void PhysicsWorld::Impl::AddCollider(ColliderSlot& s) {
  // The collider's own layer is its filter group, and the layers it interacts with are its mask;
  // PairFilter checks the two against each other.
  world_.addCollisionObject(s.object.get(), static_cast<int>(LayerMask::Of(s.layer).bits),
                            static_cast<int>(layers_.InteractionMask(s.layer).bits));
}

// Removing and adding back makes the broadphase judge the object's pairs again (its layer or
// role changed).
void PhysicsWorld::Impl::Readd(ColliderSlot& s) {
  // Only for a collider that has its own place in Bullet's world; callers leave a group's children
  // out or take them out of the group first.
  world_.removeCollisionObject(s.object.get());
  AddCollider(s);
}

// The one place a collider's role is written after it registered: it follows the placement.
void PhysicsWorld::Impl::RetagRole(ColliderSlot& s) {
  ProxyTag::SetRole(*s.object, Role::Collider(s.trigger, s.placement.IsPart()));
}

// The broadphase judges the collider's pairs again, now as a part (it stays in Bullet's world,
// where its role keeps it from pairing with bodies).
void PhysicsWorld::Impl::MakePart(int slot, int body) {
  ColliderSlot& s = colliders_[slot];
  if (s.placement.IsChild()) LeaveGroup(slot);
  s.placement.DriveBy(body);
  // The role must be written before the collider is added back, because the filter reads it while
  // judging the new pairs.
  RetagRole(s);
  Readd(s);
}

// Set free, a part may join a group again.
void PhysicsWorld::Impl::MakeSingle(int slot) {
  ColliderSlot& s = colliders_[slot];
  // Gather has already released the placement when it calls this, but the role in Bullet is still
  // the old one, so the steps below run either way.
  if (s.placement.IsPart()) s.placement.Release();
  RetagRole(s);
  Readd(s);
  Place(slot);
}

// Takes the collider's shape out of its body's compound before the shape changes or goes.
void PhysicsWorld::Impl::DetachFromBody(ColliderSlot& s) {
  if (!s.placement.IsPart()) return;
  // The shape itself tells the body what to drop, so this call needs it still alive.
  dynamics_.DropPart(s.placement.Body(), *s.shape);
  s.placement.Release();
  RetagRole(s);
}

// The body's shape is every solid collider whose nearest enabled Rigidbody it is. Its parts
// are let go first and taken back as they are found; Bullet still sees them as parts, so one
// taken back needs nothing more, and only those not found become single in Bullet too.
void PhysicsWorld::Impl::Gather(int body, const Rigidbody& rb, btCompoundShape& compound, const btTransform& toBody) {
  scratchColliders_.clear();
  rb.gameObject().GetComponentsInChildren(scratchColliders_);
  formerParts_.clear();
  for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot) {
    ColliderSlot& s = colliders_[slot];
    if (!s.collider || s.placement.Body() != body) continue;
    s.placement.Release();
    // Slots are visited in rising order, so the list is sorted, as the binary search below
    // requires.
    formerParts_.push_back(slot);
  }
  for (Collider* c : scratchColliders_) {
    // Skips colliders that are not registered here, triggers, and those that belong to a nearer
    // body further down the tree.
    if (c->link_.world != &owner_ || c->isTrigger || c->AttachedRigidbody() != &rb) continue;
    int slot = c->link_.slot;
    ColliderSlot& s = colliders_[slot];
    if (s.placement.IsChild()) LeaveGroup(slot);  // the body moves it from now on
    // The pose is about to be fixed relative to the body, so one left over from before the object
    // moved would put the part in the wrong place.
    if (s.collider->transform().WorldVersion() != s.version) FollowObject(s);
    // Turns the world pose into one relative to the body: if toBody shifts by (-2, 0, 0), a
    // collider at (3, 0, 0) sits at (1, 0, 0) in the compound. The slot keeps owning the shape.
    compound.addChildShape(toBody * s.object->getWorldTransform(), s.shape.get());
    if (std::binary_search(formerParts_.begin(), formerParts_.end(), slot))
      s.placement.DriveBy(body);
    else
      MakePart(slot, body);
  }
  for (int slot : formerParts_)
    if (!colliders_[slot].placement.IsPart()) MakeSingle(slot);
}

void PhysicsWorld::Impl::FreeAll(int body) {
  for (int slot = 0; slot < static_cast<int>(colliders_.size()); ++slot)
    if (colliders_[slot].collider && colliders_[slot].placement.Body() == body) MakeSingle(slot);
}

// A collider noted as slot 4, serial 7 stops being live once it unregisters, and stays so when
// another collider takes slot 4 with serial 12.
bool PhysicsWorld::Impl::Live(TriggerPairs::Side side) const {
  return side.slot >= 0 && side.slot < static_cast<int>(colliders_.size()) &&
         colliders_[side.slot].serial == side.serial;
}

// Handlers may do anything (disable, destroy, create colliders), so both colliders are
// looked up again before every single call.
void PhysicsWorld::Impl::Tell(TriggerPairs::Side self, TriggerPairs::Side other, bool enter) {
  for (size_t i = 0;; ++i) {
    if (!Live(self) || !Live(other)) return;
    GameObject& object = colliders_[self.slot].collider->gameObject();
    // The count is read again each round because the handler just called may have changed the
    // components.
    if (i >= object.ComponentCount()) return;
    Component* component = object.ComponentAt(i);
    if (!component->IsAwake() || component->IsDestroyed()) continue;
    Collider& otherCollider = *colliders_[other.slot].collider;
    if (enter)
      component->OnTriggerEnter(otherCollider);
    else
      component->OnTriggerExit(otherCollider);
  }
}

void PhysicsWorld::Impl::DeliverTriggerEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    // Copied, so the event stays whole whatever the handlers do.
    TriggerPairs::Event e = events_[i];
    if (!Live(e.pair.a) || !Live(e.pair.b)) continue;
    // The trigger's object hears first.
    TriggerPairs::Side first = IsTrigger(e.pair.a) ? e.pair.a : e.pair.b;
    // Serials are unique among registered colliders, so comparing them finds the other side. When
    // both are triggers, side a goes first.
    TriggerPairs::Side second = first.serial == e.pair.a.serial ? e.pair.b : e.pair.a;
    Tell(first, second, e.enter);
    // If the first round removed either collider, Tell finds it no longer live and the second
    // object hears nothing.
    Tell(second, first, e.enter);
  }
}

// Needs the slot of a registered collider. hitObject is the object with the Rigidbody when the
// collider belongs to one, so a hit on a limb can name the whole body.
RaycastHit PhysicsWorld::Impl::MakeHit(int slot, Vec3 point, Vec3 normal, float distance) const {
  RaycastHit hit;
  hit.collider = colliders_[slot].collider;
  hit.gameObject = &hit.collider->gameObject();
  Rigidbody* rb = hit.collider->AttachedRigidbody();
  hit.hitObject = rb ? &rb->gameObject() : hit.gameObject;
  hit.point = point;
  float n = glm::length(normal);
  // A zero normal is passed on as it is rather than divided by zero.
  hit.normal = n > 0.0f ? normal / n : normal;
  hit.distance = distance;
  return hit;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) { Runtime::Service<NewestWorld>().world = this; }

PhysicsWorld::~PhysicsWorld() {
  // Cleared only if this world is still the newest, so destroying an older world leaves its
  // successor current.
  if (NewestWorld* newest = Runtime::FindService<NewestWorld>(); newest && newest->world == this) newest->world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
  const NewestWorld* newest = Runtime::FindService<NewestWorld>();
  return newest ? newest->world : nullptr;
}

const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->Layers(); }
void PhysicsWorld::SetLayers(const PhysicsLayers& layers) { impl_->SetLayers(layers); }
Vec3 PhysicsWorld::Gravity() const { return impl_->dynamics().Gravity(); }
void PhysicsWorld::SetGravity(Vec3 gravity) { impl_->dynamics().SetGravity(gravity); }

void PhysicsWorld::PhysicsStep(Scene&, float dt) { impl_->Step(dt); }
void PhysicsWorld::SceneUnloading(Scene&) { impl_->ForgetPairs(); }
void PhysicsWorld::SyncTransforms() { impl_->SyncTransforms(); }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float length, LayerMask mask,
                                                bool hitTriggers, const GameObject* ignore) const {
  return impl_->Raycast(origin, direction, length, mask, hitTriggers, ignore);
}

// Const covers only the pointer: the call still fills a candidate list shared by all overlap
// queries of this world, so two of them must not run at once.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
  return impl_->OverlapSphere(centre, radius, mask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::SweepCollider(const Collider& collider, Vec3 from, Vec3 motion,
                                                      LayerMask mask, const GameObject* ignore) const {
  return impl_->Sweep(collider, from, motion, mask, ignore);
}

void PhysicsWorld::Register(Collider& collider) { impl_->Register(collider); }
void PhysicsWorld::Unregister(Collider& collider) { impl_->Unregister(collider); }
void PhysicsWorld::Register(Rigidbody& body) { impl_->dynamics().Register(body); }
void PhysicsWorld::Unregister(Rigidbody& body) { impl_->dynamics().Unregister(body); }
void PhysicsWorld::Register(Joint& joint) { impl_->dynamics().Register(joint); }
void PhysicsWorld::Unregister(Joint& joint) { impl_->dynamics().Unregister(joint); }
void PhysicsWorld::Register(MovingGroup& group) { impl_->Register(group); }
void PhysicsWorld::Unregister(MovingGroup& group) { impl_->Unregister(group); }
void PhysicsWorld::SyncCollider(Collider& collider) { impl_->SyncCollider(collider); }
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const { return impl_->dynamics().Velocity(body); }
Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const { return impl_->dynamics().AngularVelocity(body); }
bool PhysicsWorld::JointHolds(const Joint& joint) const { return impl_->dynamics().JointHolds(joint); }
size_t PhysicsWorld::ConstraintCount() const { return impl_->dynamics().ConstraintCount(); }
size_t PhysicsWorld::ColliderCount() const { return impl_->ColliderCount(); }
size_t PhysicsWorld::GroupedColliderCount() const { return impl_->GroupedColliderCount(); }
size_t PhysicsWorld::TouchingTriggerPairCount() const { return impl_->TouchingTriggerPairCount(); }

}  // namespace lf
