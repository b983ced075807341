#pragma once
// AimController: keeps the aim point on the current target, or at a fixed point ahead of the
// road's middle when there is none (or it has been destroyed). No smoothing: it jumps.
//
//   Awake      subscribes to PlayerTargetChangeEvent.
//   Update     places aimPoint.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class PlayerTargetChangeEvent;

class AimController : public Component {
  LF_COMPONENT(AimController)
 public:
  // Where the aim rests without a target: world, not following the character sideways.
  static constexpr Vec3 kRestPoint{0.0f, 1.0f, 3.0f};

  ObjectRef aimPoint;

  void VisitFields(FieldVisitor& v) override { Field(v, "aimPoint", aimPoint); }

  void Awake() override;
  void Update() override;

  void OnPlayerTargetChange(PlayerTargetChangeEvent& obj);

 private:
  ObjectRef _currentTarget;
};

}  // namespace lf
