#pragma once
// HandIKTarget: puts one hand of the animator on its object onto a target object, in the
// animator's IK pass, every step (a left hand on the grip of the gun shown). Moving the target
// moves the hand; a missing target leaves the hand to the animation.
//
// Lifecycle: Awake reports a missing Animator; OnAnimatorIK is called by that animator.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class HandIKTarget : public Component {
  LF_COMPONENT(HandIKTarget)

 public:
  AvatarIKGoal goal = AvatarIKGoal::LeftHand;
  ObjectRef target;
  float weight = 1.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnAnimatorIK(int layer) override;
};

}  // namespace lf
