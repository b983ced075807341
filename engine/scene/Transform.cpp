/*
 * Keeps a local pose and derives the world pose from it on demand. Each setter ends in
 * LocalChanged, which stamps the change and marks the transform and its descendants dirty; reading
 * a world value calls Refresh, which recomputes up the parent chain as far as it is dirty. World
 * setters convert their input into the parent's frame and store only local values.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace lf {

Transform* Transform::Parent() const {
  GameObject* p = owner_->Parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  LocalChanged();
}

void Transform::SetLocalRotation(Quat r) {
  localRotation_ = glm::normalize(r);
  LocalChanged();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  LocalChanged();
}

void Transform::SetLocalPose(Vec3 p, Quat r) {
  localPosition_ = p;
  localRotation_ = glm::normalize(r);
  LocalChanged();
}

void Transform::MarkWorldDirty() { LocalChanged(); }

void Transform::LocalChanged() {
  // Only the transform that changed gets a stamp; its descendants keep theirs, as their pose
  // relative to their parents is the same.
  localStamp_ = ++s_clock;
  DirtyWorld();
}

void Transform::DirtyWorld() {
  ++worldVersion_;
  // A dirty transform has dirty descendants whose versions moved since anyone last read them,
  // so repeated changes before the next read stay O(1).
  if (dirty_) return;
  dirty_ = true;
  for (size_t i = 0; i < owner_->ChildCount(); ++i) owner_->Child(i)->transform().DirtyWorld();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation. With a parent at (10, 0, 0), unrotated
  // and scaled by 2, a local position of (1, 0, 0) ends at (12, 0, 0).
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (const Transform* parent = Parent()) {
    world_ = parent->LocalToWorld() * local;
    // Combined from quaternions, not read back from world_, whose axes also carry scale.
    worldRotation_ = glm::normalize(parent->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return world_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetPosition(Vec3 world) {
  if (const Transform* parent = Parent())
    SetLocalPosition(parent->InverseTransformPoint(world));
  else
    SetLocalPosition(world);
}

void Transform::SetRotation(Quat world) {
  // World rotation is parent * local, so the parent's part is undone from the left.
  if (const Transform* parent = Parent())
    SetLocalRotation(glm::inverse(parent->Rotation()) * world);
  else
    SetLocalRotation(world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
  SetRotation(rotation);
  SetPosition(world);
}

Vec3 Transform::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Transform::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Transform::Up() const { return Rotation() * Vec3(0, 1, 0); }

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = Rotation() * delta;
  SetPosition(Position() + delta);
}

// Factor order decides the frame: on the right the turn happens in the object's own axes, on the
// left in world axes.
void Transform::Rotate(Quat rotation, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * rotation);
  else
    SetRotation(rotation * Rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }

// Uses rotation only, so scale and position do not affect a direction.
Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }

}  // namespace lf
