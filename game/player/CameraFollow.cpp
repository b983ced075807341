/*
 * Each late update places the camera at its starting local position plus a share of the target's
 * world x, so offsets do not add up over frames.
 */
#include "game/player/CameraFollow.h"

#include "engine/scene/GameObject.h"

namespace lf {

void CameraFollow::VisitFields(FieldVisitor& v) {
  Field(v, "target", target);
  Field(v, "sideShare", sideShare);
}

void CameraFollow::Awake() { _rest = transform().LocalPosition(); }

// With sideShare 0.6 and targetX 2, the camera stands 1.2 to the side of its rest pose.
Vec3 CameraFollow::PositionFor(float targetX) const { return _rest + Vec3(sideShare * targetX, 0.0f, 0.0f); }

void CameraFollow::LateUpdate() {
  if (const GameObject* followed = target.Get()) transform().SetLocalPosition(PositionFor(followed->transform().Position().x));
}

}  // namespace lf
