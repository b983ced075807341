/*
 * Replaces the plain bullet's hit with a blast: it places the effect, collects the shapes around
 * the hit point, then damages each one's object. The damage and layer mask are those of the base
 * bullet.
 */
#include "game/combat/ExplosiveBulletController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/DamageReceivers.h"

namespace lf {

void ExplosiveBulletController::VisitFields(FieldVisitor& v) {
  BulletController::VisitFields(v);
  Field(v, "explosionEffect", explosionEffect);
  Field(v, "explosionRadius", explosionRadius);
}

void ExplosiveBulletController::CheckHit(const RaycastHit& hit) {
  if (explosionEffect) {
    GameObject* effect = scene().Instantiate(*explosionEffect, hit.point, kIdentity);
    effect->SetParent(hit.hitObject, true);
  }
  _explosionColliders.clear();
  // The query is copied out in full before any damage is dealt, since a death it causes can change
  // the scene. Without a physics world the list stays empty.
  if (const PhysicsWorld* world = PhysicsWorld::Current())
    for (Collider* c : world->OverlapSphere(hit.point, explosionRadius, damageLayerMask)) _explosionColliders.emplace_back(c);
  for (const Ref<Collider>& ref : _explosionColliders)
    if (Collider* c = ref.Get()) DealDamage(c->gameObject(), damage);
}

}  // namespace lf
