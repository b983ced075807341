#pragma once
// PhysicsLink: where a collider or rigid body is registered in its world. A copy (made by
// Instantiate) starts unregistered; the copy registers itself when it is enabled.
namespace lf {

class PhysicsWorld;

struct PhysicsLink {
  PhysicsWorld* world = nullptr;  // null while unregistered
  int slot = -1;                  // index in the world's tables

  PhysicsLink() = default;
  PhysicsLink(const PhysicsLink&) {}
  PhysicsLink& operator=(const PhysicsLink&) { return *this; }
};

}  // namespace lf
