#pragma once
// EnemyHitBox: an enemy's damage receiver, on the object whose shape bullets hit; passes the
// damage on to the enemy's health. No lifecycle hooks.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/combat/IHitbox.h"

namespace lf {

class EnemyHealthManager;

class EnemyHitBox : public Component, public IHitbox {
  LF_COMPONENT(EnemyHitBox)
 public:
  Ref<EnemyHealthManager> healthManager;

  void VisitFields(FieldVisitor& v) override;

  void TakeDamage(int damage) override;
};

}  // namespace lf
