#pragma once
// ProxyTag: what a Bullet object or child shape stands for, in the words Bullet's callbacks
// (the pair filter, the dispatcher, the query filters, the compound child hook) can read
// without the world's tables. Internal to engine/physics, and the only code that reads or
// writes the user pointer and user indices of the world's Bullet objects:
//   a collider's own object: the Collider, its slot, its serial; role: collider (trigger, part)
//   a simulated body:         the Rigidbody, its body slot; role: body
//   a moving group's compound: its group slot; role: group (holding a trigger)
//   a collider's shape:       the Collider and its slot (as a group's or a body's child)
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace lf {

class Collider;
class Rigidbody;

class ProxyTag {
 public:
  // The role as a few bits, so that the role of a pair is one `Either`.
  class Role {
   public:
    static Role Collider(bool trigger, bool part) {
      return Role(kCollider | (trigger ? kTrigger : 0) | (part ? kPart : 0));
    }
    static Role Body() { return Role(kBody); }
    static Role Group(bool holdsTrigger) { return Role(kGroup | (holdsTrigger ? kTrigger : 0)); }
    // What either of two objects is: `Either(a, b).IsBody()` asks whether one of them is a body.
    static Role Either(Role a, Role b) { return Role(a.bits_ | b.bits_); }

    bool IsCollider() const { return bits_ & kCollider; }
    bool IsBody() const { return bits_ & kBody; }
    bool IsGroup() const { return bits_ & kGroup; }
    // A trigger volume, or a group with one among its children.
    bool HasTrigger() const { return bits_ & kTrigger; }
    // A collider whose shape is part of a simulated body's (the body moves it).
    bool IsPart() const { return bits_ & kPart; }
    // A body meets other bodies and solid colliders that are not part of a simulated body (in
    // a group, its children are judged one by one).
    bool MeetsBody() const {
      return (bits_ & (kBody | kGroup)) || ((bits_ & kCollider) && !(bits_ & (kTrigger | kPart)));
    }
    bool operator==(const Role&) const = default;

   private:
    friend class ProxyTag;
    enum Bits : int {
      kCollider = 1 << 0,
      kBody = 1 << 1,
      kTrigger = 1 << 2,
      kPart = 1 << 3,
      kGroup = 1 << 4,
    };
    explicit Role(int bits) : bits_(bits) {}
    int bits_ = 0;
  };

  static void TagCollider(btCollisionObject& o, Collider& c, int slot, uint32_t serial, Role role) {
    o.setUserPointer(&c);
    o.setUserIndex(slot);
    o.setUserIndex3(static_cast<int>(serial));
    SetRole(o, role);
  }
  static void TagBody(btCollisionObject& o, Rigidbody& rb, int slot) {
    o.setUserPointer(&rb);
    o.setUserIndex(slot);
    SetRole(o, Role::Body());
  }
  static void TagGroup(btCollisionObject& o, int slot, Role role) {
    o.setUserIndex(slot);
    SetRole(o, role);
  }
  static void TagShape(btCollisionShape& shape, Collider& c, int slot) {
    shape.setUserPointer(&c);
    shape.setUserIndex(slot);
  }
  static void SetRole(btCollisionObject& o, Role role) { o.setUserIndex2(role.bits_); }

  static Role RoleOf(const btCollisionObject& o) { return Role(o.getUserIndex2()); }
  // The collider's, body's or group's slot.
  static int SlotOf(const btCollisionObject& o) { return o.getUserIndex(); }
  static uint32_t SerialOf(const btCollisionObject& o) { return static_cast<uint32_t>(o.getUserIndex3()); }
  static Collider* ColliderOf(const btCollisionObject& o) { return static_cast<Collider*>(o.getUserPointer()); }
  static const Rigidbody* BodyOf(const btCollisionObject& o) {
    return static_cast<const Rigidbody*>(o.getUserPointer());
  }
  // Of a shape tagged by TagShape; null for any other shape.
  static Collider* ColliderOf(const btCollisionShape& shape) { return static_cast<Collider*>(shape.getUserPointer()); }
  static int SlotOf(const btCollisionShape& shape) { return shape.getUserIndex(); }
};

}  // namespace lf
