#pragma once
// EnemyHealthManager: an enemy's health, shown on its label, and the death notification when
// it reaches 0. Every change of health goes through SetHealth, which redraws the label.
//
//   Start        shows the health the enemy starts with (its initialisation, inside its
//                announcement, has run by then).
//   TakeDamage   lowers health; the first time it reaches 0 or below the death step runs
//                (SafeDestroy): it raises EnemyDeathEvent and hides the label. Later damage
//                keeps lowering health but never runs the death step again, so a kill pays
//                once and a boss dies once, even when one explosion reaches two of its shapes.
//
// Bosses derive from it with their own health formula and death step.
#include "engine/scene/Component.h"
#include "engine/scene/Notification.h"
#include "engine/scene/Ref.h"

namespace lf {

class HealthIndicatorController;

class EnemyHealthManager : public Component {
  LF_COMPONENT(EnemyHealthManager)
 public:
  // Designer-set starting value: the health of an enemy that is never initialised.
  int health = 0;
  Ref<HealthIndicatorController> indicatorController;
  // Raised once, when the enemy dies. EnemyController listens.
  Notification<> EnemyDeathEvent;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;

  // Health = a random factor in [0.5, 1.25] x playerDamage, single precision, rounded half to
  // even. The speed is part of the signature for the bosses' formula; no formula uses it.
  virtual void Initialize(int playerDamage, float playerSpeed);
  void TakeDamage(int damage);

  int GetMaxHealth() const { return _maxHealth; }
  int Health() const { return health; }
  bool IsDead() const { return _isDead; }

 protected:
  void SetHealth(int value);
  // The death step: raise EnemyDeathEvent, then hide the label.
  virtual void SafeDestroy();

  int _maxHealth = 0;

 private:
  bool _isDead = false;
};

}  // namespace lf
