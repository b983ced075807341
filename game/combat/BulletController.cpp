/*
 * Flies a bullet by ray probes instead of physics contacts, and ends it on its first hit or when
 * its time runs out. Initialize stores the values that Start, the probes and Move later read, so
 * it has to run before Start. LateUpdate is the fixed frame of the flight: probe, then either
 * spend the bullet or call Move. Derived bullets change the flight through Move and the impact
 * through CheckHit, while the probing and the removal stay here.
 */
#include "game/combat/BulletController.h"

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/combat/DamageReceivers.h"
#include "game/core/VarSaver.h"

namespace lf {

void BulletController::VisitFields(FieldVisitor& v) {
  Field(v, "speed", speed);
  Field(v, "lifeTime", lifeTime);
  Field(v, "damage", damage);
  Field(v, "interactionLayerMask", interactionLayerMask);
  Field(v, "damageLayerMask", damageLayerMask);
  Field(v, "enableEffects", enableEffects);
  // Content rules ask for both when enableEffects is on.
  Field(v, "maleHitEffect", maleHitEffect, kMayBeEmpty);
  Field(v, "femHitEffect", femHitEffect, kMayBeEmpty);
}

void BulletController::Initialize(float speed, float lifeTime, int damage, LayerMask interactionLayerMask,
                                  LayerMask damageLayerMask) {
  this->speed = speed;
  this->lifeTime = lifeTime;
  this->damage = damage;
  this->interactionLayerMask = interactionLayerMask;
  this->damageLayerMask = damageLayerMask;
}

void BulletController::Start() { StartRoutine(LifeTime(lifeTime)); }

Routine BulletController::LifeTime(float time) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  scene().Destroy(&gameObject());
}

void BulletController::LateUpdate() {
  // Destroying takes effect at the end of the frame; a bullet whose life ran out (or that was
  // destroyed by anyone else) this frame must not hit or move any more.
  if (gameObject().IsDestroyPending()) return;
  if (std::optional<RaycastHit> hit = Probe()) {
    transform().Translate(Vec3(0.0f, 0.0f, hit->distance), Space::Self);
    CheckHit(*hit);
    scene().Destroy(&gameObject());
    return;
  }
  Move();
}

std::optional<RaycastHit> BulletController::Probe() const {
  const PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return std::nullopt;
  // The extra half step overlaps the next frame's move, so a shape coming toward the bullet is not
  // skipped between two frames. At speed 20 and a 0.02 s frame the bullet moves 0.4 units and each
  // probe is 0.6 long.
  float length = speed * Time::DeltaTime() * 1.5f;
  Vec3 origin = transform().Position();
  Vec3 forward = transform().Forward();
  if (auto ahead = world->Raycast(origin, forward, length, interactionLayerMask, false)) return ahead;
  return world->Raycast(origin, -forward, length, interactionLayerMask, false);
}

void BulletController::Move() { transform().Translate(Vec3(0.0f, 0.0f, speed * Time::DeltaTime()), Space::Self); }

void BulletController::CheckHit(const RaycastHit& hit) {
  // A hit on any other interaction layer, such as a plain obstacle, does no damage and shows no
  // effect, yet LateUpdate still destroys the bullet.
  if (!damageLayerMask.Contains(hit.gameObject->Layer())) return;
  DealDamage(*hit.gameObject, damage);
  if (!enableEffects) return;
  const TemplateRef& effect = VarSaver::Bin ? maleHitEffect : femHitEffect;
  // The effect looks along the surface normal, so it sprays away from what was hit.
  if (effect) scene().Instantiate(*effect, hit.point, LookRotation(hit.normal));
}

}  // namespace lf
