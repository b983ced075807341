#pragma once
// Collider: a collision shape on a scene object. It follows its object's world pose (the centre
// offset and the size scale with the object), is found by raycasts and overlap queries, and as
// a trigger volume it reports entry and exit instead of colliding.
//
//   OnEnable   registers with PhysicsWorld::Current() (nothing happens without a world); from
//              then on queries see it.
//   OnDisable  unregisters at once (also on deactivation and destruction): no exit is sent for
//              the pairs it was in, and enabling it again while it overlaps is a new entry.
//
// The shape fields and the trigger flag are read when it registers: change them while it is
// disabled.
#include "engine/math/Types.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace lf {

class PhysicsWorld;
class Rigidbody;

// A collider's shape in its object's local units, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};      // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int axis = 1;         // capsule: 0 x, 1 y, 2 z of the object's axes
};

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";

  Vec3 center{0.0f};  // offset of the shape from its object's origin, object units
  bool isTrigger = false;

  void VisitFields(FieldVisitor& v) override;
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  // The nearest enabled Rigidbody on this object or an ancestor, or null.
  Rigidbody* AttachedRigidbody() const;
  bool IsRegistered() const { return link_.world != nullptr; }
  PhysicsWorld* World() const { return link_.world; }

 private:
  friend class PhysicsWorld;
  PhysicsLink link_;
};

}  // namespace lf
