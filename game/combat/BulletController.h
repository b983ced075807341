#pragma once
// BulletController: a shot that flies straight along its own forward axis at constant speed.
// Every frame after all per-frame updates it looks one and a half steps ahead, and the same
// distance behind when nothing is ahead, for a shape on its interaction layers; on a hit it
// moves onto it, hands the hit to CheckHit and destroys itself, else it moves one step.
//
// A shooter instantiates the bullet template at its muzzle, looking along the muzzle's forward
// axis, and calls Initialize at once, in the same frame:
//
//   GameObject* shot = scene().Instantiate(*bulletPrefab, muzzle->Position(), LookRotation(muzzle->Forward()));
//   shot->GetComponent<BulletController>()->Initialize(speed, lifeTime, damage, interactionMask, damageMask);
//
//   Start       starts the LifeTime routine with the lifeTime Initialize stored; 0 or less
//               destroys the bullet there and then, before it ever moves.
//   LateUpdate  the hit test and the move above; nothing once the bullet is being destroyed.
#include <optional>

#include "engine/physics/RaycastHit.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace lf {

class BulletController : public Component {
  LF_COMPONENT(BulletController)
 public:
  // Set by Initialize; the template's values never take effect.
  float speed = 0.0f;     // units per second; also sets the length of the probes
  float lifeTime = 0.0f;  // seconds of scaled time until an unspent bullet destroys itself
  int damage = 0;
  LayerMask interactionLayerMask;  // what the probes can hit; any hit ends the bullet
  LayerMask damageLayerMask;       // which hit layers take damage
  // A direct hit on a damage layer shows maleHitEffect while the guy is played, else femHitEffect.
  bool enableEffects = false;
  TemplateRef maleHitEffect;
  TemplateRef femHitEffect;

  void VisitFields(FieldVisitor& v) override;

  virtual void Initialize(float speed, float lifeTime, int damage, LayerMask interactionLayerMask,
                          LayerMask damageLayerMask);

  void Start() override;
  void LateUpdate() override;

 protected:
  // One hit of the probes: damage and an effect when its layer is a damage layer.
  virtual void CheckHit(const RaycastHit& hit);
  // One frame of flight.
  virtual void Move();

 private:
  std::optional<RaycastHit> Probe() const;
  Routine LifeTime(float time);
};

}  // namespace lf
