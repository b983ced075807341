/*
 * Turns an enemy into a ragdoll by stopping its animation, releasing its bodies to physics and
 * pushing the first one.
 */
#include "game/combat/EnemyEffectController.h"

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

namespace lf {
namespace {
constexpr Vec3 kKnockDirection{0.0f, 1.0f, 1.0f};  // forward, away from the player, and up
constexpr float kKnockStrength = 100.0f;
}  // namespace

void EnemyEffectController::VisitFields(FieldVisitor& v) {
  Field(v, "rigidbodies", rigidbodies);
  Field(v, "animator", animator, kMayBeEmpty);
}

void EnemyEffectController::Simulate(Rigidbody& body) {
  body.useGravity = true;
  body.isKinematic = false;
}

void EnemyEffectController::DeathEffect() {
  if (Animator* anim = animator.Get()) anim->SetEnabled(false);
  for (const Ref<Rigidbody>& ref : rigidbodies)
    if (Rigidbody* body = ref.Get()) Simulate(*body);
  if (rigidbodies.empty()) return;  // the content rules ask for a body
  // The order of the list matters: only the front body is pushed, and if it is gone no other takes
  // its place. Scatter of zero gives (0, 100, 100); otherwise y and z stay within 0 to 200.
  if (Rigidbody* first = rigidbodies.front().Get())
    first->AddForce((Random::InsideUnitSphere() + kKnockDirection) * kKnockStrength);
}

}  // namespace lf
