#pragma once
// Transform: the local pose of a GameObject relative to its parent, and the derived world pose.
// World values are cached and recomputed lazily after a change anywhere up the hierarchy.
#include <cstdint>

#include "engine/math/Types.h"

namespace lf {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);
  void SetLocalPose(Vec3 p, Quat r);

  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetPositionAndRotation(Vec3 world, Quat rotation);

  // Unit axes of the world rotation: +z forward, +x right, +y up.
  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;

  // Moves by `delta`, given in the object's own axes (Self) or in world axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  // Turns by `rotation`, applied in the object's own frame (Self) or the world frame.
  void Rotate(Quat rotation, Space space = Space::Self);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;

  // Grows whenever the world pose may have changed (own change or a parent's). Physics and
  // the renderer compare it to skip what did not move.
  uint64_t WorldVersion() const { return worldVersion_; }
  // When the pose relative to the parent (position, rotation, scale or the parent itself) last
  // changed, on one clock shared by every transform: a later change anywhere has a larger
  // stamp. The largest stamp on the way up from an object to an ancestor tells whether the
  // object moved relative to that ancestor, whatever the ancestor itself did.
  uint64_t LocalStamp() const { return localStamp_; }

  // Engine: called by GameObject when the parent changes.
  void MarkWorldDirty();

 private:
  void Refresh() const;
  void LocalChanged();
  void DirtyWorld();

  GameObject* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1.0f};

  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_ = kIdentity;
  mutable bool dirty_ = true;
  uint64_t worldVersion_ = 1;
  uint64_t localStamp_ = 0;
  static inline uint64_t s_clock = 0;
};

}  // namespace lf
