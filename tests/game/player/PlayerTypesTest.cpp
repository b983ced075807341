/*
 * Checks the content rules for the player's component types against a small set of JSON texts held
 * in memory. One test proves that the valid set raises no problem; the other breaks one passage at
 * a time and expects a problem that names the component or field. Both need the types registered
 * first, which the fixture does once.
 */
#include "game/player/PlayerTypes.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "game/combat/CombatTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// The player's moving object with its mover, input and controller, a detector volume ahead,
// the aim point, and the gun with its weapon manager; the enemy has no receiver of its own,
// so it stands off the gun's damage layers until a case puts it there.
ContentTexts ValidContent() {
  // The broken cases quote passages of these texts literally, spaces and commas included, so
  // reformatting a line here can leave a case with nothing to replace. The Crate template is there
  // for two of them: it has no BulletController, and it puts a solid box without a damage receiver
  // on the Obstacle layer.
  return {
      {"layers.json", R"({"layers": ["Default", "Player", "Enemy", "Bullet", "Obstacle"]})"},
      {"templates/Shot.json", R"({"layer": "Bullet", "components": [{"BulletController": {}}]})"},
      {"templates/Crate.json", R"({"layer": "Obstacle", "components": [{"BoxCollider": {}}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Player", "components": [{"CharacterController": {}}, {"PlayerInputManager": {}},
              {"PlayerMover": {"strafeSpeed": 8, "movementBorder": 3, "gravityForce": 10}}],
           "children": [
              {"name": "Detector", "layer": "Player", "position": [0, 0, 20],
               "components": [{"BoxCollider": {"isTrigger": true, "size": [8, 4, 40]}}, {"PlayerDetector": {}}]},
              {"name": "Aim Point"},
              {"name": "Aim", "components": [{"AimController": {"aimPoint": "Player/Aim Point"}}]},
              {"name": "Weapon", "components": [{"WeaponUpgradeManager": {"levelBoostModifier": 5}}]},
              {"name": "Gun", "components": [{"BulletShooter": {"bulletPrefab": "Shot", "bulletSpeed": 40,
                  "bulletLifeTime": 1.5, "damageLayerMask": ["Enemy"], "interactionLayerMask": ["Enemy", "Obstacle"],
                  "maxShootAngle": 30, "muzzleTransform": "Player/Gun/Muzzle", "_upgradeManager": "Player/Weapon"}}],
               "children": [{"name": "Muzzle"}]}]}]})"},
  };
}

class PlayerTypesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A static local is initialized once per process, so the types are not registered again even
    // if the suite is set up a second time.
    static bool done = [] {
      RegisterPhysicsTypes();
      RegisterRenderTypes();
      RegisterCombatTypes();
      RegisterPlayerTypes();
      return true;
    }();
    (void)done;
  }
};

// The baseline for the cases below: were the valid set to raise a problem of its own, a broken
// case could not be told from it.
TEST_F(PlayerTypesTest, ValidPlayerHasNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(PlayerTypesTest, RulesNameTheBrokenField) {
  // Each row gives a name, the file, the passage to find, its replacement and the expected
  // problem. Replacements keep the JSON well formed: the controller is cut together with its
  // comma, while the input manager is swapped for a Camera because its comma stays behind. Values
  // sit at the edge of their rule where they can: speed, lifetime and angle must be above 0, so 0
  // is tried, while the border and the booster bonus accept 0 and are tried with negative numbers.
  const BrokenContent cases[] = {
      {"a mover without its controller", "scene.json", R"({"CharacterController": {}}, )", "",
       "PlayerMover: expected a CharacterController on the mover's object, found none"},
      {"a mover without its input", "scene.json", R"({"PlayerInputManager": {}})", R"({"Camera": {}})",
       "PlayerMover: expected a PlayerInputManager on the mover's object, found none"},
      {"a negative border", "scene.json", R"("movementBorder": 3)", R"("movementBorder": -1)",
       "PlayerMover.movementBorder: expected a distance of 0 or more"},
      {"a detector with a solid shape only", "scene.json", R"("isTrigger": true, )", "",
       "PlayerDetector: expected a trigger volume"},
      {"a gun firing something that is no bullet", "scene.json", R"("bulletPrefab": "Shot")",
       R"("bulletPrefab": "Crate")", "BulletShooter.bulletPrefab: expected a bullet template with a BulletController"},
      {"a damage layer shape without receiver", "scene.json", R"("damageLayerMask": ["Enemy"])",
       R"("damageLayerMask": ["Enemy", "Obstacle"])",
       "BulletShooter.damageLayerMask: expected a damage receiver on every solid shape on a damage layer, found "
       "\"Crate\""},
      {"a bullet that never flies", "scene.json", R"("bulletSpeed": 40)", R"("bulletSpeed": 0)",
       "BulletShooter.bulletSpeed: expected a value above 0"},
      {"a bullet gone at once", "scene.json", R"("bulletLifeTime": 1.5)", R"("bulletLifeTime": 0)",
       "BulletShooter.bulletLifeTime: expected a value above 0"},
      {"a cone that never fires", "scene.json", R"("maxShootAngle": 30)", R"("maxShootAngle": 0)",
       "BulletShooter.maxShootAngle: expected a half-angle above 0 and at most 180 degrees"},
      {"a gun without its weapon manager", "scene.json", R"("_upgradeManager": "Player/Weapon")",
       R"("_upgradeManager": null)", "BulletShooter._upgradeManager"},
      {"a negative booster bonus", "scene.json", R"("levelBoostModifier": 5)", R"("levelBoostModifier": -2)",
       "WeaponUpgradeManager.levelBoostModifier: expected 0 or more levels, found -2"},
      {"an aim controller without its point", "scene.json", R"("aimPoint": "Player/Aim Point")",
       R"("aimPoint": null)", "AimController.aimPoint"},
  };
  ExpectProblems(ValidContent(), cases);
}

}  // namespace
}  // namespace lf::test
