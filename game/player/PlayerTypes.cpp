/*
 * Makes the player's component types known to the registry and attaches data checks to six of
 * them. A check receives one component and a report, looks at the component's fields or at its
 * neighbours on the same object, and adds a problem for what does not hold; it changes nothing.
 * Checks mostly carry on after a failure, so one pass can list several problems of the same
 * component. RegisterPlayerTypes ties the two halves together and is the only function here
 * visible outside.
 */
#include "game/player/PlayerTypes.h"

#include <string>

#include "engine/content/ContentRules.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/combat/BulletController.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/DamageReceivers.h"
#include "game/player/AimController.h"
#include "game/player/BulletShooter.h"
#include "game/player/CameraFollow.h"
#include "game/player/GenderManager.h"
#include "game/player/GunModelManager.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerArmorManager.h"
#include "game/player/PlayerDetector.h"
#include "game/player/PlayerEffectController.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/PlayerHitbox.h"
#include "game/player/PlayerInputManager.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerModelController.h"
#include "game/player/PlayerMover.h"
#include "game/player/WeaponModelController.h"
#include "game/player/WeaponUpgradeManager.h"

namespace lf {
namespace {

// Written as "not above 0" rather than "at or below 0" so that NaN, for which every comparison is
// false, is reported too. The message shows six decimals, so -0.0000001 reads as -0.000000.
void CheckAbove0(float value, const char* field, RuleReport& r) {
  if (!(value > 0.0f)) r.Problem(field, "expected a value above 0, found " + std::to_string(value));
}

// The mover drives the controller by the drag its object's input manager hands out.
void CheckMover(const PlayerMover& m, RuleReport& r) {
  // PlayerMover::Update returns at once when either partner is missing, so without these two
  // reports the player would silently neither strafe nor fall. The field name is empty because the
  // problem lies with the object, not with one field.
  if (!m.gameObject().GetComponent<CharacterController>())
    r.Problem("", "expected a CharacterController on the mover's object, found none");
  if (!m.gameObject().GetComponent<PlayerInputManager>())
    r.Problem("", "expected a PlayerInputManager on the mover's object, found none");
  // A border of 0 passes and holds a player standing at x = 0 there. NaN is caught by the negated
  // test; in the mover it would make the border comparison false for any step, so nothing would be
  // dropped.
  if (!(m.movementBorder >= 0.0f))
    r.Problem("movementBorder", "expected a distance of 0 or more, found " + std::to_string(m.movementBorder));
}

// Only a trigger volume on its own object reports entries to the detector.
void CheckDetector(const PlayerDetector& d, RuleReport& r) {
  std::vector<Collider*> shapes;
  d.gameObject().GetComponents(shapes);
  // One trigger is enough, and solid colliders beside it are ignored. An object with no collider
  // skips the loop and is reported as well.
  for (const Collider* c : shapes)
    if (c->isTrigger) return;
  r.Problem("", "expected a trigger volume (a collider with isTrigger) on the detector's object, found none");
}

// The bullet template and the layer mask go to the shared combat checks, the numbers are tested
// here. No step returns early, so a shooter with several bad fields has them all listed.
void CheckShooter(const BulletShooter& s, RuleReport& r) {
  CheckBulletTemplate<BulletController>(s.bulletPrefab, "bulletPrefab", r);
  CheckDamageReceivers(s.damageLayerMask, s, "damageLayerMask", r);
  CheckAbove0(s.bulletSpeed, "bulletSpeed", r);
  CheckAbove0(s.bulletLifeTime, "bulletLifeTime", r);
  // The angle is measured to either side, so 180 already covers the full circle and 180.5 is
  // refused. NaN fails the first comparison and is reported.
  if (!(s.maxShootAngle > 0.0f && s.maxShootAngle <= 180.0f))
    r.Problem("maxShootAngle", "expected a half-angle above 0 and at most 180 degrees, found " +
                                   std::to_string(s.maxShootAngle));
}

// Health indexes both lists alike, so the girl needs a piece wherever the guy has one.
void CheckArmor(const PlayerArmorManager& a, RuleReport& r) {
  if (a.malArmorPieces.empty()) r.Problem("malArmorPieces", "expected at least one armor piece, found none");
  // Extra girl pieces pass; only a shortage is reported, such as 5 guy pieces against 4 girl
  // pieces.
  if (a.femArmorPieces.size() < a.malArmorPieces.size())
    r.Problem("femArmorPieces", "expected at least as many pieces as malArmorPieces (" +
                                    std::to_string(a.malArmorPieces.size()) + "), found " +
                                    std::to_string(a.femArmorPieces.size()));
}

// Each gun is found from its level: the first level must be 0 (else low levels have no gun),
// and a repeat or a level out of order would map a level to the wrong gun or to none.
void CheckGunModels(const GunModelManager& g, RuleReport& r) {
  if (!g.gameObject().GetComponent<BulletShooter>())
    r.Problem("", "expected a BulletShooter on the gun model manager's object, found none");
  if (g.upgradeLevels.size() != g.guns.size())
    r.Problem("upgradeLevels", "expected one level per gun (" + std::to_string(g.guns.size()) + "), found " +
                                   std::to_string(g.upgradeLevels.size()));
  // Two empty lists have equal sizes and pass the test above, so the missing guns need their own.
  if (g.guns.empty()) r.Problem("guns", "expected at least one gun, found none");
  // front() on an empty vector is undefined, so the level tests stop here; the missing levels were
  // reported above, as a size mismatch or together with the missing guns.
  if (g.upgradeLevels.empty()) return;
  if (g.upgradeLevels.front() != 0)
    r.Problem("upgradeLevels", "expected the first level to be 0, found " + std::to_string(g.upgradeLevels.front()));
  // Starts at 1 since each level is compared with the one before it. Levels 0, 5, 5, 10 give one
  // report, for the second 5; 0, 10, 5, 7 also give one, for 5 after 10, because 7 is compared
  // with 5 only.
  for (size_t i = 1; i < g.upgradeLevels.size(); ++i)
    if (g.upgradeLevels[i] <= g.upgradeLevels[i - 1])
      r.Problem("upgradeLevels", "expected ascending levels without repeats, found " +
                                     std::to_string(g.upgradeLevels[i]) + " after " +
                                     std::to_string(g.upgradeLevels[i - 1]));
}

}  // namespace

void RegisterPlayerTypes() {
  ComponentRegistry::Register<PlayerInputManager>();
  ComponentRegistry::Register<PlayerMover>();
  ComponentRegistry::Register<PlayerDetector>();
  ComponentRegistry::Register<AimController>();
  ComponentRegistry::Register<WeaponUpgradeManager>();
  ComponentRegistry::Register<BulletShooter>();
  ComponentRegistry::Register<PlayerHitbox>();
  ComponentRegistry::Register<PlayerHealthManager>();
  ComponentRegistry::Register<PlayerArmorManager>();
  ComponentRegistry::Register<GenderManager>();
  ComponentRegistry::Register<PlayerModelController>();
  ComponentRegistry::Register<PlayerModel>();
  ComponentRegistry::Register<GunModelManager>();
  ComponentRegistry::Register<WeaponModelController>();
  ComponentRegistry::Register<PlayerAnimationController>();
  ComponentRegistry::Register<PlayerEffectController>();
  ComponentRegistry::Register<CameraFollow>();

  ContentRules::Add<PlayerMover>(CheckMover);
  ContentRules::Add<PlayerDetector>(CheckDetector);
  ContentRules::Add<BulletShooter>(CheckShooter);
  // A bonus of 0 passes; the booster then leaves the weapon level as it was.
  ContentRules::Add<WeaponUpgradeManager>([](const WeaponUpgradeManager& m, RuleReport& r) {
    // A negative bonus would take a low level below the table.
    if (m.levelBoostModifier < 0)
      r.Problem("levelBoostModifier", "expected 0 or more levels, found " + std::to_string(m.levelBoostModifier));
  });
  ContentRules::Add<PlayerArmorManager>(CheckArmor);
  ContentRules::Add<GunModelManager>(CheckGunModels);
}

}  // namespace lf
