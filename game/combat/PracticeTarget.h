#pragma once
// PracticeTarget: a still target for trying the player's gun on the road before enemies
// stand there (the test chunk). It takes every hit and never dies; its health label, when it
// has one, counts down with the damage taken.
//
//   Start  shows the starting health on the label.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/combat/IHitbox.h"

namespace lf {

class PracticeTarget : public Component, public IHitbox {
  LF_COMPONENT(PracticeTarget)
 public:
  int health = 100;
  Ref<HealthIndicatorController> healthIndicator;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "health", health);
    Field(v, "healthIndicator", healthIndicator, kMayBeEmpty);
  }

  void Start() override;
  void TakeDamage(int damage) override;

  int DamageTaken() const { return _damageTaken; }

 private:
  int _damageTaken = 0;
};

}  // namespace lf
