#pragma once
// BossAimController: keeps a boss's turret on the target's bearing and its gun on the target's
// elevation, each turning at its own limited rate, so the player can outrun the aim by
// strafing. The turret turns about the vertical only; the gun only pitches, its yaw is what
// its parent (normally the turret) gives it. Boss templates are referred to by this component.
//
//   Awake   lookFix becomes its sign, 0 counting as +1.
//   Update  aims the turret, then the gun from the turret's new pose; nothing without a target
//           (the spawner hands it over inside the frame the boss appears, before its first Update).
//
// lookFix -1 aims a model's forward axis at the target; +1 aims it away, for models built
// facing backward.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class BossAimController : public Component {
  LF_COMPONENT(BossAimController)
 public:
  ObjectRef towerTransform;
  ObjectRef gunTransform;
  float towerRotationSpeed = 45.0f;  // degrees per second
  float gunRotationSpeed = 30.0f;    // degrees per second
  ObjectRef target;                  // set by the spawner
  float lookFix = -1.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void SetTarget(GameObject* newTarget) { target = newTarget; }

  // Euler angles (degrees: x pitch, y yaw, z roll) of the last aim direction.
  Vec3 AimAngles() const { return _lookRotation; }

 private:
  void TurnTower(Transform& tower) const;
  void TurnGun(Transform& gun);

  Vec3 _lookRotation{0.0f};
  Quat _gunRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace lf
