// The joints of PhysicsWorld::Dynamics: each step, a joint's constraint is made again when one
// of its bodies started or stopped simulating, and dropped while it cannot hold.
#include <cassert>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/PhysicsWorldDynamics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace lf {

using namespace physics_detail;

namespace {

constexpr float kMinAxisLength = 1e-6f;

// Why the joint's fields cannot make a constraint, or null.
const char* LimitsProblem(const JointLimits& l) {
  // The comparison is negated so that a NaN length is refused as well as a zero one. LocalBasis
  // normalizes this axis and relies on the check.
  if (!(glm::length(l.axis) > kMinAxisLength)) return "expected a non-zero axis";
  if (l.kind == JointLimits::Kind::ConeTwist) {
    for (float span : {l.swingSpan1, l.swingSpan2, l.twistSpan})
      if (!(span >= 0.0f && span <= 180.0f)) return "expected spans from 0 to 180 degrees";
  } else {
    if (!(l.lowerLimit >= -180.0f && l.upperLimit <= 180.0f && l.lowerLimit <= l.upperLimit))
      return "expected -180 <= lowerLimit <= upperLimit <= 180 degrees";
  }
  return nullptr;
}

// Bullet's constructor takes its nine numbers row by row, so each row here holds one component of
// all three axes. The result turns local x, y and z into the given vectors.
btMatrix3x3 Columns(const btVector3& x, const btVector3& y, const btVector3& z) {
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The joint's frame in its object's axes, as Bullet reads it: a cone-twist twists about x and
// swingSpan1 turns about z; a hinge turns about z.
btMatrix3x3 LocalBasis(const JointLimits& l) {
  btVector3 axis = ToBt(l.axis).normalized();
  btVector3 x, y, z;
  if (l.kind == JointLimits::Kind::Hinge) {
    z = axis;
    btPlaneSpace1(z, x, y);
    return Columns(x, y, z);
  }
  x = axis;
  // Takes out the part of swingAxis that lies along the twist axis, leaving z perpendicular to x.
  // Axis (1,0,0) with swingAxis (1,1,0) gives z = (0,1,0), and then y = z cross x = (0,0,-1), a
  // right-handed set.
  z = ToBt(l.swingAxis) - x * x.dot(ToBt(l.swingAxis));
  // A swingAxis that is zero or parallel to the axis leaves almost nothing to normalize, so any
  // perpendicular pair is taken instead.
  if (z.length2() < 1e-8f)
    btPlaneSpace1(x, y, z);
  else
    z.normalize();
  y = z.cross(x);
  return Columns(x, y, z);
}

btScalar Radians(float degrees) { return glm::radians(degrees); }

bool HingeIsFree(const JointLimits& l) { return l.lowerLimit <= -180.0f && l.upperLimit >= 180.0f; }

// The casts hold because MakeConstraint builds just these two kinds.
void SetFrames(btTypedConstraint& c, const btTransform& frameA, const btTransform& frameB) {
  if (c.getConstraintType() == HINGE_CONSTRAINT_TYPE)
    static_cast<btHingeConstraint&>(c).setFrames(frameA, frameB);
  else
    static_cast<btConeTwistConstraint&>(c).setFrames(frameA, frameB);
}

}  // namespace

// Copies the limits and works out the joint frame relative to each end once, from the poses at
// this moment; UpdateJoint later works from those copies. The link is set before the checks, so a
// refused joint still owns a slot and must be unregistered like any other.
void PhysicsWorld::Dynamics::Register(Joint& joint) {
  assert(!joint.link_.world && "PhysicsWorld::Register: joint is already registered");
  int index = TakeSlot(joints_, freeJoints_);
  JointSlot& j = joints_[index];
  // A reused slot must not keep the frames, versions or ends of the joint that had it before.
  j = JointSlot();
  j.joint = &joint;
  joint.link_.world = &owner_;
  joint.link_.slot = index;

  j.limits = joint.Limits();
  Rigidbody* body = joint.gameObject().GetComponent<Rigidbody>();
  Rigidbody* connected = joint.connectedBody.Get();
  const char* problem = LimitsProblem(j.limits);
  if (!body) problem = "expected a Rigidbody on its object, found none";
  if (body && connected == body) problem = "expected a connectedBody other than its own Rigidbody";
  if (problem) {
    Log::Warning("%s: '%s': %s; it holds nothing", joint.TypeName(), joint.gameObject().Path().c_str(), problem);
    return;
  }
  const Transform& t = joint.transform();
  btTransform frame(ToBt(t.Rotation()), ToBt(t.TransformPoint(joint.anchor)));
  frame.setBasis(frame.getBasis() * LocalBasis(j.limits));
  j.body = body;
  // The same world frame is stored once per end. With unrotated bodies at (2,0,0) and (5,0,0) and
  // the anchor at (2,1,0), the offsets are (0,1,0) here and (-3,1,0) in the connected body.
  j.frameInBody = ObjectPose(body->gameObject()).inverse() * frame;
  // Decided by the id and not the pointer: a connectedBody that is set but does not resolve is no
  // joint to the world, and UpdateJoint then finds an end missing and makes no constraint.
  j.toWorld = !joint.connectedBody.Id();
  j.connected = connected;
  j.frameInConnected = connected ? ObjectPose(connected->gameObject()).inverse() * frame : frame;
}

void PhysicsWorld::Dynamics::Unregister(Joint& joint) {
  int index = joint.link_.slot;
  assert(index >= 0 && index < static_cast<int>(joints_.size()) && joints_[index].joint == &joint &&
         "PhysicsWorld::Unregister: joint is not registered here");
  JointSlot& j = joints_[index];
  // Must come before the slot goes on the free list, while it still describes this joint's
  // constraint.
  DropConstraint(j);
  j.joint = nullptr;
  freeJoints_.push_back(index);
  joint.link_.world = nullptr;
  joint.link_.slot = -1;
}

bool PhysicsWorld::Dynamics::JointHolds(const Joint& joint) const {
  // The world is compared first because an unregistered joint has slot -1, which must not index
  // the table.
  return joint.link_.world == &owner_ && joints_[joint.link_.slot].constraint != nullptr;
}

void PhysicsWorld::Dynamics::UpdateJoints() {
  for (JointSlot& j : joints_)
    if (j.joint) UpdateJoint(j);
}

// Null when the body is gone, unregistered or in another world. The pointer goes into bodies_, so
// don't keep it past a change to that table.
PhysicsWorld::Dynamics::BodySlot* PhysicsWorld::Dynamics::RegisteredBody(const Ref<Rigidbody>& ref) {
  Rigidbody* rb = ref.Get();
  if (!rb || rb->link_.world != &owner_) return nullptr;
  return &bodies_[rb->link_.slot];
}

// A constraint needs both ends present and at least one simulated. An end that is not simulated is
// replaced by Bullet's fixed body, and its frame is then given in world space and refreshed when
// its object moves.
void PhysicsWorld::Dynamics::UpdateJoint(JointSlot& j) {
  BodySlot* own = RegisteredBody(j.body);
  BodySlot* connected = j.toWorld ? nullptr : RegisteredBody(j.connected);
  bool ends = own && (j.toWorld || connected);
  bool simulated = ends && (own->simulated || (connected && connected->simulated));
  if (!simulated) {
    DropConstraint(j);
    return;
  }
  btRigidBody& fixed = btTypedConstraint::getFixedBody();
  btRigidBody& a = connected && connected->simulated ? *connected->body : fixed;
  btRigidBody& b = own->simulated ? *own->body : fixed;
  bool followA = connected && !connected->simulated;
  bool followB = !own->simulated;
  // Only an end that is followed has its version watched; the other stays 0, so the motion of a
  // simulated body never counts as a change.
  uint64_t versionA = followA ? connected->rb->transform().WorldVersion() : 0;
  uint64_t versionB = followB ? own->rb->transform().WorldVersion() : 0;
  // DropConstraint nulls both ends, so a joint without a constraint always rejoins, and the
  // SetFrames branch below can rely on one existing.
  bool rejoin = j.a != &a || j.b != &b;
  if (!rejoin && versionA == j.versionA && versionB == j.versionB) return;
  // With the stored offset (-3,1,0), an unrotated kinematic body moved from (5,0,0) to (6,0,0)
  // shifts this frame from (2,1,0) to (3,1,0).
  btTransform frameA = followA ? ObjectPose(connected->rb->gameObject()) * j.frameInConnected : j.frameInConnected;
  btTransform frameB = followB ? ObjectPose(own->rb->gameObject()) * j.frameInBody : j.frameInBody;
  j.versionA = versionA;
  j.versionB = versionB;
  if (rejoin) {
    DropConstraint(j);
    MakeConstraint(j, a, b, frameA, frameB);
  } else {
    // A kinematic end moved: the simulated one follows.
    SetFrames(*j.constraint, frameA, frameB);
    a.activate();
    b.activate();
  }
}

void PhysicsWorld::Dynamics::MakeConstraint(JointSlot& j, btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) {
  const JointLimits& l = j.limits;
  if (l.kind == JointLimits::Kind::Hinge) {
    // Frame A as the reference makes the hinge angle the body's turn about the axis.
    auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB, true);
    // A full -180 to 180 range sets no limit, since a new Bullet hinge turns freely.
    if (!HingeIsFree(l)) hinge->setLimit(Radians(l.lowerLimit), Radians(l.upperLimit));
    j.constraint = std::move(hinge);
  } else {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    cone->setLimit(Radians(l.swingSpan1), Radians(l.swingSpan2), Radians(l.twistSpan));
    j.constraint = std::move(cone);
  }
  // The two ends of a joint overlap; they must not push each other apart.
  world_.addConstraint(j.constraint.get(), true);
  j.a = &a;
  j.b = &b;
  // A sleeping body would not respond to the new constraint until something else woke it.
  a.activate();
  b.activate();
}

void PhysicsWorld::Dynamics::DropConstraint(JointSlot& j) {
  if (!j.constraint) return;
  // The world keeps a raw pointer, so the constraint has to leave it before being destroyed.
  world_.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = nullptr;
  j.b = nullptr;
}

// A Bullet constraint refers to its bodies, so this has to run before `body` is destroyed. The
// joints stay registered, and UpdateJoint makes their constraints again once the ends allow it.
void PhysicsWorld::Dynamics::DropConstraintsOf(const btRigidBody* body) {
  for (JointSlot& j : joints_)
    if (j.constraint && (j.a == body || j.b == body)) DropConstraint(j);
}

}  // namespace lf
