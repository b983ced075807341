

/*
 * Makes the combat components known to the engine and ties content checks to those whose data can
 * be set wrongly. RegisterCombatTypes is the way in: it registers the types, then hands
 * ContentRules a check function for each type that has rules. The checks read designer-set fields
 * and the objects they point to, leave the component as it is, and write each problem to a
 * RuleReport. Small helpers hold the rules that several types share, such as effects that must end
 * themselves and boss templates that must carry an aim controller.
 */
#include "engine/anim/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/BallisticEnemyBulletShooter.h"
#include "game/combat/BallisticExplosiveBulletController.h"
#include "game/combat/BossAimController.h"
#include "game/combat/BossController.h"
#include "game/combat/BossEffectController.h"
#include "game/combat/BossHealthManager.h"
#include "game/combat/BulletController.h"
#include "game/combat/BurstEnemyBulletShooter.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/DamageReceivers.h"
#include "game/combat/DebrisRemover.h"
#include "game/combat/EnemyBulletShooter.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyDetector.h"
#include "game/combat/EnemyEffectController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/combat/EnemyHitBox.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/EnemySpawner.h"
#include "game/combat/ExplosiveBulletController.h"
#include "game/combat/HealthBarCanvasController.h"
#include "game/combat/PassedEnemyFade.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/combat/PickUpEffectController.h"
#include "game/combat/PickUpMachineGunnerAnimController.h"
#include "game/combat/PracticeTarget.h"
#include <string_view>

namespace lf {
namespace {

// No code removes hit and explosion effects: each must end itself, or every shot would leave
// an object behind for the rest of the run.
void CheckSelfEndingEffect(const TemplateRef& ref, const char* field, RuleReport& r) {
  const GameObject* templ = ref.Get();
  // An empty reference passes here; where a field must be filled, the caller says so itself, as
  // CheckBullet does.
  if (!templ) return;
  const ParticleEffect* effect = templ->GetComponent<ParticleEffect>();
  // All four conditions are needed together: an effect that does not play on awake never gets to
  // its end, a looping one has no end, and without destroyOnEnd the finished object stays in the
  // scene.
  if (!effect || !effect->playOnAwake || effect->loop || !effect->destroyOnEnd)
    r.Problem(field, "expected an effect that ends itself (a ParticleEffect on its root with playOnAwake and "
                     "destroyOnEnd on and loop off), found \"" + ref.name + "\" without one");
}

// The two hit effects are demanded only while enableEffects is on, but one that is set must end
// itself even with the switch off, so the switch can be turned on later without a second look at
// the effects.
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
  // The negated comparison also catches a NaN radius, which `explosionRadius <= 0` would let
  // through because comparisons with NaN are false.
  if (!(b.explosionRadius > 0.0f))
    r.Problem("explosionRadius", "expected a radius above 0, found " + std::to_string(b.explosionRadius));
}

// The death sequence deactivates the hitbox object; were it the controller's object or above
// it, the delayed removal would stop with it and the dead enemy would stay for good.
void CheckEnemy(const EnemyController& e, RuleReport& r) {
  const GameObject* hitbox = e.enemyHitbox.Get();
  if (!hitbox) return;
  // The walk begins at the controller's own object, so a hitbox reference to that object is
  // reported just like one to an ancestor. It does not return on a match, so the EnemyHitBox test
  // below still runs and one enemy can show both problems.
  for (const GameObject* o = &e.gameObject(); o; o = o->Parent())
    if (o == hitbox)
      r.Problem("enemyHitbox", "expected an object below the EnemyController's, found \"" + hitbox->Name() +
                                   "\", which holds the controller");
  if (!hitbox->GetComponent<EnemyHitBox>())
    r.Problem("enemyHitbox", "expected an object with an EnemyHitBox, found \"" + hitbox->Name() + "\" without one");
}

void CheckEnemyDetector(const EnemyDetector& d, RuleReport& r) {
  if (!EnemyDetector::FindTrigger(d.gameObject()))
    r.Problem("", "expected a trigger volume (a collider with isTrigger) on the detector's object, found none");
}

// An ordinary enemy's knock-away impulse goes to its first body. Bosses derive their own
// effect and may have no loose parts.
void CheckEnemyEffect(const EnemyEffectController& e, RuleReport& r) {
  // This rule is reached for derived effects too, so the object's own type name is compared with
  // the base class's: a BossEffectController with no bodies leaves here without a problem. Going
  // through string_view compares the characters, not pointers.
  if (std::string_view(e.TypeName()) != EnemyEffectController::kTypeName) return;
  if (e.rigidbodies.empty()) r.Problem("rigidbodies", "expected at least one body for the ragdoll, found none");
}

void CheckBossEffect(const BossEffectController& e, RuleReport& r) {
  CheckSelfEndingEffect(e.explosionEffect, "explosionEffect", r);
}

void CheckGunnerHands(const PickUpMachineGunnerAnimController& c, RuleReport& r) {
  if (!c.gameObject().GetComponent<Animator>())
    r.Problem("", "expected an Animator on the gunner's object, whose IK pass places the hands, found none");
}

// Every enemy gun, whatever its kind; the kinds add their own rules below.
void CheckEnemyGun(const EnemyBulletShooter& g, RuleReport& r) {
  CheckBulletTemplate<BulletController>(g.bulletPrefab, "bulletPrefab", r);
  // This looks beyond the gun: the shapes tested are those of every template and of the gun's own
  // tree, so a problem reported at this field may lie in an object that has no other tie to the
  // gun.
  CheckDamageReceivers(g.damageLayerMask, g, "damageLayerMask", r);
}

void CheckBurstGun(const BurstEnemyBulletShooter& g, RuleReport& r) {
  if (g.bulletsPerBurst < 1)
    r.Problem("bulletsPerBurst", "expected at least one bullet per burst, found " + std::to_string(g.bulletsPerBurst));
}

// Only a ballistic shell splits its launch velocity; any other bullet would fly straight.
void CheckBallisticGun(const BallisticEnemyBulletShooter& g, RuleReport& r) {
  // The general gun rule runs on this gun as well. A template with a plain BulletController passes
  // there and is reported only here; one with no bullet component at all is reported by both.
  CheckBulletTemplate<BallisticExplosiveBulletController>(g.bulletPrefab, "bulletPrefab", r);
}

// The lowest multiplier is healthAddition - healthOffset; below 1 a boss could have no health
// at all and die to the first bullet.
void CheckBossHealth(const BossHealthManager& h, RuleReport& r) {
  // A negative offset would swap the ends of the random range, so it is reported alone and the
  // multiplier is not judged from it. Otherwise healthAddition 3 with healthOffset 2 leaves a
  // lowest multiplier of 1 and passes, while 2 with 2 leaves 0 and is reported.
  if (h.healthOffset < 0)
    r.Problem("healthOffset", "expected 0 or more, found " + std::to_string(h.healthOffset));
  else if (h.healthAddition - h.healthOffset < 1)
    r.Problem("healthAddition", "expected more than healthOffset (" + std::to_string(h.healthOffset) +
                                    "), so every boss has some health, found " + std::to_string(h.healthAddition));
}

// The spawner hands the player to the boss through the aim controller on the template's root.
void CheckBossTemplate(const TemplateRef& ref, const std::string& field, RuleReport& r) {
  const GameObject* templ = ref.Get();
  if (templ && !templ->GetComponent<BossAimController>())
    r.Problem(field, "expected a boss template with a BossAimController on its root, found \"" + ref.name +
                         "\" without one");
}

void CheckSpawner(const EnemySpawner& s, RuleReport& r) {
  CheckBossTemplate(s.miniBossPrefab, "miniBossPrefab", r);
  if (s.bossPrefabs.empty()) r.Problem("bossPrefabs", "expected at least one boss template, found none");
  // The index becomes part of the field name, so a bad third entry is reported as bossPrefabs[2]
  // and can be found in a long list.
  for (size_t i = 0; i < s.bossPrefabs.size(); ++i)
    CheckBossTemplate(s.bossPrefabs[i], "bossPrefabs[" + std::to_string(i) + "]", r);
}

// A rate of 0 or less never turns: the boss would stare at its spawn bearing for good.
void CheckBossAim(const BossAimController& a, RuleReport& r) {
  // As with the explosion radius, the negated test reports NaN too. The two rates are tested
  // separately, so one load shows both problems.
  if (!(a.towerRotationSpeed > 0.0f))
    r.Problem("towerRotationSpeed", "expected degrees per second above 0, found " + std::to_string(a.towerRotationSpeed));
  if (!(a.gunRotationSpeed > 0.0f))
    r.Problem("gunRotationSpeed", "expected degrees per second above 0, found " + std::to_string(a.gunRotationSpeed));
}

}  // namespace

// The two lists are separate: a new component with data rules needs a line in each, while one
// without rules, such as DebrisRemover, appears only in the first.
void RegisterCombatTypes() {
  ComponentRegistry::Register<BulletController>();
  ComponentRegistry::Register<ExplosiveBulletController>();
  ComponentRegistry::Register<BallisticExplosiveBulletController>();
  ComponentRegistry::Register<HealthIndicatorController>();
  ComponentRegistry::Register<HealthBarCanvasController>();
  ComponentRegistry::Register<PracticeTarget>();
  ComponentRegistry::Register<EnemyBulletShooter>();
  ComponentRegistry::Register<EnemyHealthManager>();
  ComponentRegistry::Register<EnemyHitBox>();
  ComponentRegistry::Register<EnemyDetector>();
  ComponentRegistry::Register<EnemyEffectController>();
  ComponentRegistry::Register<EnemyController>();
  ComponentRegistry::Register<EnemyManager>();
  ComponentRegistry::Register<BossEffectController>();
  ComponentRegistry::Register<PickUpEffectController>();
  ComponentRegistry::Register<PickUpMachineGunnerAnimController>();
  ComponentRegistry::Register<DebrisRemover>();
  ComponentRegistry::Register<BurstEnemyBulletShooter>();
  ComponentRegistry::Register<BallisticEnemyBulletShooter>();
  ComponentRegistry::Register<BossHealthManager>();
  ComponentRegistry::Register<BossController>();
  ComponentRegistry::Register<BossAimController>();
  ComponentRegistry::Register<EnemySpawner>();
  ComponentRegistry::Register<PassedEnemyFade>();

  // A rule added for a base type also covers the kinds derived from it. A BurstEnemyBulletShooter
  // goes through CheckEnemyGun and then needs only its burst length checked by CheckBurstGun, so
  // shared rules belong with the base type.
  ContentRules::Add<BulletController>(CheckBullet);
  ContentRules::Add<ExplosiveBulletController>(CheckExplosiveBullet);
  ContentRules::Add<EnemyController>(CheckEnemy);
  ContentRules::Add<EnemyDetector>(CheckEnemyDetector);
  ContentRules::Add<EnemyEffectController>(CheckEnemyEffect);
  ContentRules::Add<BossEffectController>(CheckBossEffect);
  ContentRules::Add<PickUpMachineGunnerAnimController>(CheckGunnerHands);
  ContentRules::Add<EnemyBulletShooter>(CheckEnemyGun);
  ContentRules::Add<BurstEnemyBulletShooter>(CheckBurstGun);
  ContentRules::Add<BallisticEnemyBulletShooter>(CheckBallisticGun);
  ContentRules::Add<BossHealthManager>(CheckBossHealth);
  ContentRules::Add<EnemySpawner>(CheckSpawner);
  ContentRules::Add<BossAimController>(CheckBossAim);
}

}  // namespace lf
