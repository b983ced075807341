#pragma once
// BallisticExplosiveBulletController: an explosive shell that flies an arc under its own
// gravity with its nose along its velocity. Initialize splits the launch velocity (forward
// axis x speed) into a constant part across world up and a vertical part that gravity
// changes. The probes keep the launch speed for their length.
#include "engine/math/Types.h"
#include "game/combat/ExplosiveBulletController.h"

namespace lf {

class BallisticExplosiveBulletController : public ExplosiveBulletController {
  LF_COMPONENT(BallisticExplosiveBulletController)
 public:
  Vec3 horizontalSpeed{0.0f};  // state: the velocity across world up; constant in flight
  Vec3 verticalSpeed{0.0f};    // state: the velocity along world up
  float gravityForce = 9.81f;  // downward acceleration, units per second squared

  void VisitFields(FieldVisitor& v) override;

  void Initialize(float speed, float lifeTime, int damage, LayerMask interactionLayerMask,
                  LayerMask damageLayerMask) override;

 protected:
  // Position first (with the velocity from before this frame's gravity), then gravity, then the
  // nose along the new velocity, which the next frame's probes follow.
  void Move() override;
};

}  // namespace lf
