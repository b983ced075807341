// The bodies of PhysicsWorld::Dynamics: they register, start and stop simulating, take their
// field changes and impulses, and write their poses back. Joints: PhysicsWorldJoints.cpp.
#include "engine/physics/PhysicsWorldDynamics.h"

#include <algorithm>
#include <cassert>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/ProxyTag.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace lf {

using namespace physics_detail;

namespace {
// A Rigidbody mass below this is raised to it, as Bullet takes a mass of zero for a static body: 0
// and -5 both simulate as 0.001 kg.
constexpr float kMinMass = 0.001f;  // kg
}  // namespace

PhysicsWorld::Dynamics::Dynamics(PhysicsWorld& owner, btDiscreteDynamicsWorld& world, const PhysicsLayers& layers,
                                 Parts& parts)
    : owner_(owner), world_(world), layers_(layers), parts_(parts) {
  world_.setGravity(ToBt(gravity_));
}

// Joints go first because their constraints refer to the bodies. Slots already released by an
// earlier call are null and skipped.
PhysicsWorld::Dynamics::~Dynamics() {
  ReleaseJoints();
  ReleaseBodies();
}

void PhysicsWorld::Dynamics::ReleaseJoints() {
  for (JointSlot& j : joints_) {
    if (!j.joint) continue;
    DropConstraint(j);
    j.joint->link_.world = nullptr;
    j.joint->link_.slot = -1;
    j.joint = nullptr;
  }
}

void PhysicsWorld::Dynamics::ReleaseBodies() {
  for (BodySlot& b : bodies_) {
    if (!b.rb) continue;
    if (b.simulated) world_.removeRigidBody(b.body.get());
    b.rb->link_.world = nullptr;
    b.rb->link_.slot = -1;
    b.rb = nullptr;
  }
}

void PhysicsWorld::Dynamics::Register(Rigidbody& rb) {
  assert(!rb.link_.world && "PhysicsWorld::Register: body is already registered");
  int index = TakeSlot(bodies_, freeBodies_);
  // The reference is taken after TakeSlot, which may grow the vector and move the slots. A reused
  // slot still owns its former btRigidBody and compound, which StartSimulating takes over.
  BodySlot& b = bodies_[index];
  b.rb = &rb;
  b.simulated = false;
  b.shapeDirty = false;
  rb.link_.world = &owner_;
  rb.link_.slot = index;
}

void PhysicsWorld::Dynamics::Unregister(Rigidbody& rb) {
  int index = rb.link_.slot;
  assert(index >= 0 && index < static_cast<int>(bodies_.size()) && bodies_[index].rb == &rb &&
         "PhysicsWorld::Unregister: body is not registered here");
  BodySlot& b = bodies_[index];
  // Must come before the slot is freed, so the index leaves simulated_ and no constraint keeps
  // pointing at the body.
  if (b.simulated) StopSimulating(index);
  b.rb = nullptr;
  freeBodies_.push_back(index);
  rb.link_.world = nullptr;
  rb.link_.slot = -1;
}

// The body must be registered here, as its slot is used unchecked. A kinematic body, or one
// registered since the last Update, reads as zero.
Vec3 PhysicsWorld::Dynamics::Velocity(const Rigidbody& rb) const {
  const BodySlot& b = bodies_[rb.link_.slot];
  return b.simulated ? ToVec(b.body->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 PhysicsWorld::Dynamics::AngularVelocity(const Rigidbody& rb) const {
  const BodySlot& b = bodies_[rb.link_.slot];
  return b.simulated ? ToVec(b.body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::Dynamics::Update() {
  // Bodies first: the joints then see which of them simulate in this step.
  UpdateBodies();
  UpdateJoints();
}

// Bullet keeps the filter bits given when a body was added, so a changed layer table reaches it
// only by removing and adding it again.
void PhysicsWorld::Dynamics::Refilter() {
  for (BodySlot& b : bodies_)
    if (b.rb && b.simulated) ReaddBody(b);
}

void PhysicsWorld::Dynamics::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  world_.setGravity(ToBt(gravity));
  // Bodies opt out of the world's gravity (see StartSimulating), so each one is handed its own.
  // Waking them lets a sleeping body respond to the change.
  for (BodySlot& b : bodies_)
    if (b.rb && b.simulated) {
      b.body->setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
      b.body->activate();
    }
}

void PhysicsWorld::Dynamics::ColliderJoined(const Collider& c) {
  // Triggers never add to a body's shape. A body that is not simulated needs no mark, since it
  // gathers its colliders when it starts.
  if (c.isTrigger || simulated_.empty()) return;
  Rigidbody* rb = c.AttachedRigidbody();
  if (!rb || rb->link_.world != &owner_) return;
  BodySlot& b = bodies_[rb->link_.slot];
  if (b.simulated) b.shapeDirty = true;
}

void PhysicsWorld::Dynamics::DropPart(int body, btCollisionShape& shape) {
  BodySlot& b = bodies_[body];
  // The shape leaves at once, so the compound holds no pointer to a shape about to go; the rest of
  // the rebuild waits for the next UpdateBodies.
  b.compound->removeChildShape(&shape);
  b.shapeDirty = true;
}

const GameObject& PhysicsWorld::Dynamics::BodyObject(int body) const { return bodies_[body].rb->gameObject(); }

void PhysicsWorld::Dynamics::UpdateBodies() {
  for (int i = 0; i < static_cast<int>(bodies_.size()); ++i) {
    BodySlot& b = bodies_[i];
    if (!b.rb) continue;
    Rigidbody& rb = *b.rb;
    if (rb.isKinematic && b.simulated) StopSimulating(i);
    if (!rb.isKinematic && !b.simulated) StartSimulating(i);
    if (b.simulated) {
      // Before ApplyFields, because a rebuild resets the stored mass and ApplyFields then computes
      // the inertia of the new shape.
      if (b.shapeDirty) RebuildCompound(i);
      ApplyFields(b);
      FollowIfMoved(b);
      ApplyImpulses(b);
    }
    // Cleared for kinematic bodies too, so impulses collected while kinematic do not fire once the
    // body starts simulating.
    rb.pendingImpulse_ = Vec3(0.0f);
    rb.pendingTorque_ = Vec3(0.0f);
  }
}

void PhysicsWorld::Dynamics::StartSimulating(int index) {
  BodySlot& b = bodies_[index];
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>();
  if (!b.body) {
    // The mass of 1 is provisional, replaced by ApplyFields below. With no motion state, poses are
    // set and read directly on the body.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    // Without this flag, adding the body to the world would overwrite its gravity, and one with
    // useGravity off would start to fall after a ReaddBody.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  ProxyTag::TagBody(*b.body, *b.rb, index);
  btTransform pose = ObjectPose(b.rb->gameObject());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->clearForces();
  b.simulated = true;
  b.depth = 0;
  for (const GameObject* o = b.rb->gameObject().Parent(); o; o = o->Parent()) ++b.depth;
  // Keeps simulated_ sorted by depth, equals in order of arrival: a body of depth 2 joining depths
  // 1, 2, 3 lands just before the 3. WriteBack relies on this.
  simulated_.insert(std::upper_bound(simulated_.begin(), simulated_.end(), index,
                                     [this](int x, int y) { return bodies_[x].depth < bodies_[y].depth; }),
                    index);
  // The order matters: the inertia needs the gathered shapes, and AddBody reads b.layer for its
  // filter.
  RebuildCompound(index);
  ApplyFields(b, true);
  b.layer = b.rb->gameObject().Layer();
  AddBody(b);
  b.body->activate(true);
  // Marks the current pose as known, so FollowIfMoved does nothing later in this same update.
  b.versionAfterWrite = b.rb->transform().WorldVersion();
}

void PhysicsWorld::Dynamics::StopSimulating(int index) {
  BodySlot& b = bodies_[index];
  // Constraints go while the body is still in the world. The body and its emptied compound stay in
  // the slot for the next start.
  DropConstraintsOf(b.body.get());
  world_.removeRigidBody(b.body.get());
  b.simulated = false;
  simulated_.erase(std::find(simulated_.begin(), simulated_.end(), index));
  parts_.FreeAll(index);
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
}

void PhysicsWorld::Dynamics::AddBody(BodySlot& b) {
  world_.addRigidBody(b.body.get(), static_cast<int>(LayerMask::Of(b.layer).bits),
                      static_cast<int>(layers_.InteractionMask(b.layer).bits));
}

void PhysicsWorld::Dynamics::ReaddBody(BodySlot& b) {
  world_.removeRigidBody(b.body.get());
  AddBody(b);
}

// The body's shape is every solid collider whose nearest enabled Rigidbody it is.
void PhysicsWorld::Dynamics::RebuildCompound(int index) {
  BodySlot& b = bodies_[index];
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  // Child poses are relative to the object's pose without scale, the same pose the body itself is
  // given.
  parts_.Gather(index, *b.rb, *b.compound, ObjectPose(b.rb->gameObject()).inverse());
  // Cached pairs may hold contact data made for the former children; dropping it makes Bullet
  // start afresh. A body just starting has no proxy yet.
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
    world_.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world_.getDispatcher());
  b.shapeDirty = false;
  b.mass = -1.0f;  // the inertia follows the new shape at the next ApplyFields
}

// Hands changed fields to Bullet; `all` hands over every one (a body starting to simulate).
void PhysicsWorld::Dynamics::ApplyFields(BodySlot& b, bool all) {
  Rigidbody& rb = *b.rb;
  float mass = std::max(rb.mass, kMinMass);
  // The comparison uses the raised mass, so a field left at 0 is not handed over again at each
  // step. The -1 set by RebuildCompound can never match.
  if (all || mass != b.mass) {
    b.mass = mass;
    btVector3 inertia(0, 0, 0);
    // An empty compound would give zero inertia, which Bullet takes as unable to turn. The
    // fallback gives a 2 kg body 0.2 on each axis.
    if (b.compound->getNumChildShapes() > 0)
      b.compound->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5 m
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    b.body->activate();
  }
  // The raw values are remembered and only the handed ones clamped: a drag of 1.5 acts as 1 and
  // counts as unchanged next step.
  if (all || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  }
  if (all || rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    b.body->setGravity(b.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    b.body->activate();
  }
  int layer = rb.gameObject().Layer();
  // Skipped for a starting body, which is not in the world yet; StartSimulating sets its layer and
  // adds it.
  if (!all && layer != b.layer) {
    b.layer = layer;
    ReaddBody(b);
  }
}

// Something other than physics moved the object (a parent scrolling, a script): the body
// jumps there and keeps its velocity.
void PhysicsWorld::Dynamics::FollowIfMoved(BodySlot& b) {
  const Transform& t = b.rb->transform();
  // An unchanged version means the object has not moved since WriteBack, the last follow or the
  // start.
  if (t.WorldVersion() == b.versionAfterWrite) return;
  btTransform pose = ObjectPose(b.rb->gameObject());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.body->activate();
  b.versionAfterWrite = t.WorldVersion();
}

void PhysicsWorld::Dynamics::ApplyImpulses(BodySlot& b) {
  Rigidbody& rb = *b.rb;
  if (rb.pendingImpulse_ != Vec3(0.0f)) {
    // Bullet does not move a sleeping body, so it is woken before the impulse changes its
    // velocity.
    b.body->activate();
    b.body->applyCentralImpulse(ToBt(rb.pendingImpulse_));
  }
  if (rb.pendingTorque_ != Vec3(0.0f)) {
    b.body->activate();
    b.body->applyTorqueImpulse(ToBt(rb.pendingTorque_));
  }
}

// Parents go before their children: a ragdoll's pelvis moves its limbs' objects, and then
// each limb's own pose replaces that.
void PhysicsWorld::Dynamics::WriteBack() {
  for (int index : simulated_) {
    BodySlot& b = bodies_[index];
    // A sleeping body has not moved, so its object is not written.
    if (!b.body->isActive()) continue;
    const btTransform& pose = b.body->getWorldTransform();
    b.rb->transform().SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
  }
  // A second pass, after every write, as a version taken midway could be outdated by a later
  // write. FollowIfMoved would then mistake physics' own movement for an outside one.
  for (int index : simulated_) bodies_[index].versionAfterWrite = bodies_[index].rb->transform().WorldVersion();
}

}  // namespace lf
