#pragma once
// Joint: holds its object's Rigidbody to another body, `connectedBody`, at `anchor`; left
// empty, it holds the body to the point in the world where the anchor was. Each kind of joint
// says which turns are free and how far. The joint acts while at least one of its two bodies
// is simulated; a kinematic body holds its end where its object is. A ragdoll is bodies joined
// this way, kinematic while alive and simulated from its death on.
//
//   OnEnable   registers with PhysicsWorld::Current(). The bodies' poses now are the joint's
//              rest pose: the anchor stays at the same place on both, and the limits count
//              from it.
//   OnDisable  unregisters; its constraint leaves the world at once. A joint whose body or
//              connected body is disabled or destroyed holds nothing (the other body goes free)
//              until that body is enabled again.
//
// Fields are read when it registers: change them while it is disabled. It needs a Rigidbody on
// its own object; without one it says so in the log and holds nothing.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class PhysicsWorld;
class Rigidbody;

// What a joint leaves free, in its object's axes; angles in degrees.
struct JointLimits {
  enum class Kind { ConeTwist, Hinge };
  Kind kind = Kind::ConeTwist;
  Vec3 axis{1.0f, 0.0f, 0.0f};       // cone-twist: the twist axis; hinge: the turning axis
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};  // cone-twist: the axis swingSpan1 turns about
  float swingSpan1 = 0.0f;
  float swingSpan2 = 0.0f;
  float twistSpan = 0.0f;
  float lowerLimit = 0.0f;  // hinge
  float upperLimit = 0.0f;
};

class Joint : public Component {
 public:
  static constexpr const char* kTypeName = "Joint";

  Ref<Rigidbody> connectedBody;  // empty: held to the world
  Vec3 anchor{0.0f};             // object units, from its object's origin
  Vec3 axis{1.0f, 0.0f, 0.0f};   // object axes; need not be unit

  void VisitFields(FieldVisitor& v) override;
  virtual JointLimits Limits() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  bool IsRegistered() const { return link_.world != nullptr; }
  // A constraint holds the two bodies now (as of the last physics step).
  bool IsHolding() const;

 private:
  friend class PhysicsWorld;
  PhysicsLink link_;
};

}  // namespace lf
