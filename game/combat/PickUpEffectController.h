#pragma once
// PickUpEffectController: the pickup truck's death: the boss explosion, and its machine
// gunner thrown off as a ragdoll. The gunner's animator stops, his object leaves the truck
// where it stands (with a DebrisRemover, added when the template has none), and every bone
// is simulated with gravity and pushed by the same explosion as the parts, without spin.
#include <vector>

#include "game/combat/BossEffectController.h"

namespace lf {

class PickUpEffectController : public BossEffectController {
  LF_COMPONENT(PickUpEffectController)
 public:
  std::vector<Ref<Rigidbody>> ragdollBodies;  // the gunner's bones
  Ref<Animator> dollAnimator;                 // the gunner's animator, on his root object

  void VisitFields(FieldVisitor& v) override;
  void DeathEffect() override;
};

}  // namespace lf
