/*
 * Adds a ragdoll to the inherited death effect, putting each bone that still resolves through the
 * same Simulate and Blast steps.
 */
#include "game/combat/PickUpEffectController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/combat/DebrisRemover.h"

namespace lf {

void PickUpEffectController::VisitFields(FieldVisitor& v) {
  BossEffectController::VisitFields(v);
  Field(v, "ragdollBodies", ragdollBodies);
  Field(v, "dollAnimator", dollAnimator);
}

void PickUpEffectController::DeathEffect() {
  BossEffectController::DeathEffect();
  if (Animator* doll = dollAnimator.Get()) {
    // Stopped before the bones are simulated, so animation and physics do not both pose them.
    doll->SetEnabled(false);
    doll->gameObject().SetParent(nullptr, true);
    DebrisRemover::Ensure(doll->gameObject());
  }
  // Runs even without an animator; empty references are skipped.
  for (const Ref<Rigidbody>& ref : ragdollBodies) {
    if (Rigidbody* body = ref.Get()) {
      Simulate(*body);
      Blast(*body);
    }
  }
}

}  // namespace lf
