/*
 * Turns the first entry into a trigger volume into a single switch-on of the enemy's gun.
 */
#include "game/combat/EnemyDetector.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/combat/EnemyBulletShooter.h"

namespace lf {

void EnemyDetector::VisitFields(FieldVisitor& v) { Field(v, "bulletShooter", bulletShooter); }

Collider* EnemyDetector::FindTrigger(const GameObject& object) {
  std::vector<Collider*> shapes;
  object.GetComponents(shapes);
  for (Collider* shape : shapes)
    if (shape->isTrigger) return shape;
  return nullptr;
}

void EnemyDetector::Awake() { _trigger = FindTrigger(gameObject()); }

void EnemyDetector::OnTriggerEnter(Collider&) {
  Collider* trigger = _trigger.Get();
  // The trigger's enabled state doubles as the "not yet used" flag, so a second entry reported in
  // the same step stops here. It is spent even when the gun is gone.
  if (!trigger || !trigger->Enabled()) return;
  if (EnemyBulletShooter* gun = bulletShooter.Get()) gun->SetActive(true);
  trigger->SetEnabled(false);
}

}  // namespace lf
