#pragma once
// CameraFollow: moves the camera on its object sideways with the player, by a share of the
// player's distance from the road's middle, so the whole strafe range stays framed on a narrow
// phone while the road keeps its place in the picture. Height, distance and angle stay as set.
//
//   Awake       keeps the object's starting position as the rest pose.
//   LateUpdate  after the player has moved this frame, sets the sideways offset.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class CameraFollow : public Component {
  LF_COMPONENT(CameraFollow)
 public:
  ObjectRef target;
  float sideShare = 0.6f;  // 0 keeps the camera still, 1 keeps the target in the middle

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void LateUpdate() override;

  // Where the camera stands while the target stands at sideways position `targetX`.
  Vec3 PositionFor(float targetX) const;

 private:
  Vec3 _rest{0.0f};
};

}  // namespace lf
