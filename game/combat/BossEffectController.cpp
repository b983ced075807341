/*
 * Plays a boss's death by putting a fire on the ground and throwing the loose parts about.
 * DeathEffect first places the explosion effect, then passes each body that still exists through
 * ThrowPart. Both steps work from explosionPoint, but only the fire depends on it: without the
 * point the parts still fly.
 */
#include "game/combat/BossEffectController.h"

#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/DebrisRemover.h"

namespace lf {
namespace {
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kExplosionForce = 10.0f;
constexpr float kExplosionRadius = 5.0f;
constexpr float kExplosionLift = 1.0f;
constexpr float kSpinStrength = 100.0f;
}  // namespace

void BossEffectController::VisitFields(FieldVisitor& v) {
  EnemyEffectController::VisitFields(v);
  Field(v, "explosionEffect", explosionEffect);
  Field(v, "layerMask", layerMask);
  Field(v, "explosionPoint", explosionPoint);
}

void BossEffectController::DeathEffect() {
  PlaceExplosionOnGround();
  for (const Ref<Rigidbody>& ref : rigidbodies)
    if (Rigidbody* body = ref.Get()) ThrowPart(*body);
}

void BossEffectController::PlaceExplosionOnGround() {
  const GameObject* point = explosionPoint.Get();
  const PhysicsWorld* world = PhysicsWorld::Current();
  if (!point || !world || !explosionEffect) return;
  auto hit = world->Raycast(point->transform().Position(), kDown, kGroundSearchDistance, layerMask, false);
  if (!hit) return;
  GameObject* effect = scene().Instantiate(*explosionEffect, hit->point, kIdentity);
  // The effect is created at the hit point first and parented with its world pose kept, so the
  // ground's own position and scale do not shift it.
  effect->SetParent(hit->hitObject, true);
}

void BossEffectController::ThrowPart(Rigidbody& body) {
  GameObject& part = body.gameObject();
  // Detached before the push, so the part no longer follows the boss's hierarchy and is not
  // removed along with it.
  part.SetParent(nullptr, true);
  Simulate(body);
  Blast(body);
  body.AddTorque(Random::InsideUnitSphere() * kSpinStrength);
  DebrisRemover::Ensure(part);
}

void BossEffectController::Blast(Rigidbody& body) const {
  const GameObject* point = explosionPoint.Get();
  // Without an explosionPoint the blast is centred on the boss's own position.
  Vec3 centre = point ? point->transform().Position() : transform().Position();
  body.AddExplosionForce(kExplosionForce, centre, kExplosionRadius, kExplosionLift);
}

}  // namespace lf
