// The load-time rules of the enemy guns: the bullet kind each gun needs, the receivers on its
// damage layers, a burst of at least one bullet.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/IHitbox.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// A baseline that loads without problems, with one gun of each kind. The broken cases each swap
// one fragment of these texts, so a change in wording or spacing here has to be repeated there.
// Crate has no components and no gun here uses it; it waits for the case that needs a template
// without a bullet.
ContentTexts ValidGunContent() {
  return {
      {"layers.json", R"({"layers": ["Default", "Player", "Enemy", "Bullet"]})"},
      {"templates/Boom.json", R"({"components": [{"ParticleEffect": {"destroyOnEnd": true}}]})"},
      {"templates/Shot.json", R"({"layer": "Bullet", "components": [{"BulletController": {}}]})"},
      {"templates/Shell.json", R"({"layer": "Bullet", "components": [{"BallisticExplosiveBulletController":
          {"explosionEffect": "Boom", "explosionRadius": 1.5, "gravityForce": 12}}]})"},
      {"templates/Crate.json", R"({})"},
      {"templates/Player.json", R"({"layer": "Player", "components": [{"BoxCollider": {}}, {"PlayerStandIn": {}}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Rifleman", "components": [{"EnemyBulletShooter":
              {"bulletPrefab": "Shot", "muzzleTransform": "Rifleman", "damageLayerMask": ["Player"]}}]},
          {"name": "Gunner", "components": [{"BurstEnemyBulletShooter":
              {"bulletPrefab": "Shot", "muzzleTransform": "Gunner", "bulletsPerBurst": 3, "burstInterval": 0.2}}]},
          {"name": "Mortar", "components": [{"BallisticEnemyBulletShooter":
              {"bulletPrefab": "Shell", "muzzleTransform": "Mortar"}}]}]})"},
  };
}

// Gives the Player template a damage receiver next to its box, which the rule on damage layers
// asks for. Content is only loaded here and no shot is fired, so taking damage does nothing.
class PlayerStandIn : public Component, public IHitbox {
  LF_COMPONENT(PlayerStandIn)
 public:
  void TakeDamage(int) override {}
};

class EnemyGunContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterCombatTypes();
    ComponentRegistry::Register<PlayerStandIn>();
  }
};

TEST_F(EnemyGunContentTest, ValidGunsHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidGunContent()), ""); }

TEST_F(EnemyGunContentTest, RulesNameTheBrokenField) {
  const BrokenContent cases[] = {
      {"a ballistic gun firing a plain bullet", "scene.json", R"("bulletPrefab": "Shell")", R"("bulletPrefab": "Shot")",
       "BallisticEnemyBulletShooter.bulletPrefab: expected a bullet template with a BallisticExplosiveBulletController "
       "on its root, found \"Shot\" without one"},
      {"a gun firing no bullet", "scene.json", R"("bulletPrefab": "Shot", "muzzleTransform": "Rifleman")",
       R"("bulletPrefab": "Crate", "muzzleTransform": "Rifleman")",
       "EnemyBulletShooter.bulletPrefab: expected a bullet template with a BulletController on its root"},
      {"a burst of nothing", "scene.json", R"("bulletsPerBurst": 3)", R"("bulletsPerBurst": 0)",
       "BurstEnemyBulletShooter.bulletsPerBurst: expected at least one bullet per burst, found 0"},
      {"a player shape without a receiver", "templates/Player.json", R"(, {"PlayerStandIn": {}})", "",
       "EnemyBulletShooter.damageLayerMask: expected a damage receiver on every solid shape on a damage layer, "
       "found \"Player\""},
      {"no muzzle", "scene.json", R"("muzzleTransform": "Mortar")", R"("muzzleTransform": null)",
       "BallisticEnemyBulletShooter.muzzleTransform"},
  };
  ExpectProblems(ValidGunContent(), cases);
}

}  // namespace
}  // namespace lf::test
