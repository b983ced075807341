#pragma once
// PickUpMachineGunnerAnimController: keeps the pickup truck's gunner's hands on the handles of
// his gun, whatever pose the animation gives his arms. Hand rotations stay the animation's.
//
//   Awake         keeps the animator on its own object.
//   OnAnimatorIK  every pass: both hand goals at their holders' world positions, weight 1.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Animator;

class PickUpMachineGunnerAnimController : public Component {
  LF_COMPONENT(PickUpMachineGunnerAnimController)
 public:
  ObjectRef leftHandHolder;
  ObjectRef rightHandHolder;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnAnimatorIK(int layer) override;

 private:
  Ref<Animator> _animator;
};

}  // namespace lf
