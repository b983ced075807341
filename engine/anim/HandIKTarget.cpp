/*
 * Hands a target object's world position and a weight to the Animator beside it, as a hand goal
 * for the IK pass.
 */
#include "engine/anim/HandIKTarget.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace lf {

void HandIKTarget::VisitFields(FieldVisitor& v) {
  Field(v, "goal", goal);
  Field(v, "target", target, kMayBeEmpty);
  Field(v, "weight", weight);
}

void HandIKTarget::Awake() {
  if (!gameObject().GetComponent<Animator>()) Log::Error("HandIKTarget: '%s': no Animator on the same object", gameObject().Path().c_str());
}

void HandIKTarget::OnAnimatorIK(int) {
  GameObject* t = target.Get();
  // Looked up on each call, so no pointer is kept that could outlive the component.
  auto* animator = gameObject().GetComponent<Animator>();
  if (!animator || !t) return;
  animator->SetIKPosition(goal, t->transform().Position());
  animator->SetIKPositionWeight(goal, weight);
}

}  // namespace lf
