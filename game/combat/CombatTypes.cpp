#include "game/combat/CombatTypes.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/BallisticExplosiveBulletController.h"
#include "game/combat/BulletController.h"
#include "game/combat/ExplosiveBulletController.h"
#include "game/combat/HealthBarCanvasController.h"
#include "game/combat/HealthIndicatorController.h"

namespace lf {
namespace {

// No code removes hit and explosion effects: each must end itself, or every shot would leave
// an object behind for the rest of the run.
void CheckSelfEndingEffect(const TemplateRef& ref, const char* field, RuleReport& r) {
  const GameObject* templ = ref.Get();
  if (!templ) return;
  const ParticleEffect* effect = templ->GetComponent<ParticleEffect>();
  if (!effect || !effect->playOnAwake || effect->loop || !effect->destroyOnEnd)
    r.Problem(field, "expected an effect that ends itself (a ParticleEffect on its root with playOnAwake and "
                     "destroyOnEnd on and loop off), found \"" + ref.name + "\" without one");
}

void CheckBullet(const BulletController& b, RuleReport& r) {
  if (b.enableEffects) {
    if (!b.maleHitEffect) r.Problem("maleHitEffect", "expected a hit effect while enableEffects is on, found none");
    if (!b.femHitEffect) r.Problem("femHitEffect", "expected a hit effect while enableEffects is on, found none");
  }
  CheckSelfEndingEffect(b.maleHitEffect, "maleHitEffect", r);
  CheckSelfEndingEffect(b.femHitEffect, "femHitEffect", r);
}

void CheckExplosiveBullet(const ExplosiveBulletController& b, RuleReport& r) {
  CheckSelfEndingEffect(b.explosionEffect, "explosionEffect", r);
  if (!(b.explosionRadius > 0.0f))
    r.Problem("explosionRadius", "expected a radius above 0, found " + std::to_string(b.explosionRadius));
}

}  // namespace

void RegisterCombatTypes() {
  ComponentRegistry::Register<BulletController>();
  ComponentRegistry::Register<ExplosiveBulletController>();
  ComponentRegistry::Register<BallisticExplosiveBulletController>();
  ComponentRegistry::Register<HealthIndicatorController>();
  ComponentRegistry::Register<HealthBarCanvasController>();

  ContentRules::Add<BulletController>(CheckBullet);
  ContentRules::Add<ExplosiveBulletController>(CheckExplosiveBullet);
}

}  // namespace lf
