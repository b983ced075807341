#pragma once
// EnemyEffectController: an ordinary enemy's death as a ragdoll. DeathEffect stops the
// animator, hands every bone's body to physics with gravity and knocks the first body away
// from the player and upward, with some scatter: an impulse of (a random point in the unit
// ball + forward + up) x 100. The bones stay children of the enemy and go with it when it is
// destroyed. Bosses derive from it with their own death. No lifecycle hooks.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Animator;
class Rigidbody;

class EnemyEffectController : public Component {
  LF_COMPONENT(EnemyEffectController)
 public:
  // The ragdoll's bones; for a boss, its loose parts. The content rules ask an ordinary enemy
  // for at least one.
  std::vector<Ref<Rigidbody>> rigidbodies;
  Ref<Animator> animator;  // may be empty

  void VisitFields(FieldVisitor& v) override;

  // Called once, by the enemy's death sequence.
  virtual void DeathEffect();

 protected:
  // Gravity on, kinematic off: physics moves it from the next step on.
  static void Simulate(Rigidbody& body);
};

}  // namespace lf
