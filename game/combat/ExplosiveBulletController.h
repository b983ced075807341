#pragma once
// ExplosiveBulletController: a bullet that explodes on any hit of its probes, scenery
// included: the explosion effect appears at the hit point and travels with what was hit, and
// every solid shape on a damage layer within explosionRadius passes the damage to its
// object's receiver, once per shape (an object with two shapes in the ball takes it twice).
// Flies and ends as BulletController.
#include <vector>

#include "engine/scene/Ref.h"
#include "game/combat/BulletController.h"

namespace lf {

class Collider;

class ExplosiveBulletController : public BulletController {
  LF_COMPONENT(ExplosiveBulletController)
 public:
  TemplateRef explosionEffect;
  float explosionRadius = 0.2f;  // world units

  void VisitFields(FieldVisitor& v) override;

 protected:
  void CheckHit(const RaycastHit& hit) override;

 private:
  // The shapes the last explosion found, in the order the query returned them. References, not
  // pointers: damage may deactivate or destroy the shapes still to come.
  std::vector<Ref<Collider>> _explosionColliders;
};

}  // namespace lf
