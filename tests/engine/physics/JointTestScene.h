#pragma once
// JointTestScene: a PhysicsTestScene with a ground and bodies joined to each other or to the
// world, and the measures joint tests check: how far a joint's two anchor points drifted apart
// and how far a body turned.
#include <string>
#include <utility>

#include "PhysicsTestScene.h"

namespace lf::test {

// A box with a kinematic or simulated Rigidbody.
inline Rigidbody* BoxBody(Scene& s, std::string name, Vec3 position, Vec3 size, bool kinematic,
                          GameObject* parent = nullptr) {
  GameObject* o = s.CreateObject(std::move(name), parent);
  o->transform().SetPosition(position);
  AddBox(o, size);
  auto* body = o->AddComponent<Rigidbody>();
  body->isKinematic = kinematic;
  return body;
}

// Where a joint's anchor sat on its connected body (or in the world) when it was made.
struct JointWatch {
  Joint* joint = nullptr;
  Vec3 anchorOnConnected{0.0f};

  static JointWatch Of(Joint* joint) {
    Vec3 anchor = joint->transform().TransformPoint(joint->anchor);
    Rigidbody* connected = joint->connectedBody.Get();
    return {joint, connected ? connected->transform().InverseTransformPoint(anchor) : anchor};
  }

  // The distance between the anchor on the joint's body and the anchor on the connected one.
  float Gap() const {
    Vec3 own = joint->transform().TransformPoint(joint->anchor);
    Rigidbody* connected = joint->connectedBody.Get();
    Vec3 other = connected ? connected->transform().TransformPoint(anchorOnConnected) : anchorOnConnected;
    return glm::length(own - other);
  }
};

// The object's turn about z, from its rest pose along +x, in degrees (-180..180).
inline float TurnAboutZ(const GameObject& o) {
  Vec3 x = o.transform().TransformDirection(Vec3(1, 0, 0));
  return glm::degrees(std::atan2(x.y, x.x));
}

inline void AddGround(Scene& s) { BoxObject(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}); }

}  // namespace lf::test
