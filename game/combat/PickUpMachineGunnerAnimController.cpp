/*
 * Pins two hands to scene objects through inverse kinematics, using the animator looked up once in
 * Awake. Each hand is handled independently, so one missing holder does not affect the other.
 */
#include "game/combat/PickUpMachineGunnerAnimController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

void HoldHand(Animator& animator, AvatarIKGoal hand, const ObjectRef& holder) {
  const GameObject* grip = holder.Get();
  // Without a holder, neither weight nor position is written for this hand.
  if (!grip) return;
  animator.SetIKPositionWeight(hand, 1.0f);
  // Read again on each call, so the goal follows a holder that moves.
  animator.SetIKPosition(hand, grip->transform().Position());
}

}  // namespace

void PickUpMachineGunnerAnimController::VisitFields(FieldVisitor& v) {
  Field(v, "leftHandHolder", leftHandHolder);
  Field(v, "rightHandHolder", rightHandHolder);
}

void PickUpMachineGunnerAnimController::Awake() { _animator = gameObject().GetComponent<Animator>(); }

void PickUpMachineGunnerAnimController::OnAnimatorIK(int) {
  Animator* animator = _animator.Get();
  if (!animator) return;  // the content rules ask for one
  HoldHand(*animator, AvatarIKGoal::LeftHand, leftHandHolder);
  HoldHand(*animator, AvatarIKGoal::RightHand, rightHandHolder);
}

}  // namespace lf
