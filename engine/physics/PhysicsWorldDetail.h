#pragma once
// Small helpers the halves of PhysicsWorld share (the collision space in PhysicsWorld::Impl,
// the simulation in PhysicsWorld::Dynamics): conversions to Bullet's types and slot tables.
// Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/GameObject.h"

namespace lf::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// An object's world pose without its scale.
inline btTransform ObjectPose(const GameObject& object) {
  const Transform& t = object.transform();
  return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The index of a slot to fill: a freed one first, else a new one at the end.
template <class Slot>
int TakeSlot(std::vector<Slot>& slots, std::vector<int>& freed) {
  if (!freed.empty()) {
    int index = freed.back();
    freed.pop_back();
    return index;
  }
  slots.emplace_back();
  return static_cast<int>(slots.size()) - 1;
}

}  // namespace lf::physics_detail
