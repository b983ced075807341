#pragma once
// BossEffectController: a boss's death as an explosion. DeathEffect (it leaves the animator
// alone):
//   1. looks straight down from explosionPoint, 10 units, for ground on layerMask (trigger
//      volumes aside); when found, the explosion effect appears on it and becomes its child,
//      so the fire scrolls away with the road;
//   2. sets every loose part free: detached from its parent where it stands, simulated with
//      gravity, pushed by an explosion of force 10 at explosionPoint (radius 5, lifted by 1)
//      and spun by a random torque of up to 100.
// The parts outlive the boss; each carries a DebrisRemover (one is added where the template
// has none), which removes it once it has come to rest or left the view.
#include "engine/scene/AssetRef.h"
#include "engine/scene/LayerMask.h"
#include "game/combat/EnemyEffectController.h"

namespace lf {

class BossEffectController : public EnemyEffectController {
  LF_COMPONENT(BossEffectController)
 public:
  TemplateRef explosionEffect;  // an effect that ends itself
  LayerMask layerMask;          // the ground under the boss
  ObjectRef explosionPoint;

  void VisitFields(FieldVisitor& v) override;
  void DeathEffect() override;

  static constexpr float kGroundSearchDistance = 10.0f;

 protected:
  // The explosion's push, the same for every part and for the pickup's gunner.
  void Blast(Rigidbody& body) const;

 private:
  void PlaceExplosionOnGround();
  void ThrowPart(Rigidbody& body);
};

}  // namespace lf
