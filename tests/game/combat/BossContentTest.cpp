// The load-time rules of the boss components: the spawner's templates and the aim rates.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "game/combat/CombatTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

ContentTexts ValidBossContent() {
  return {
      {"templates/Tank.json", R"({"components": [
          {"BossAimController": {"towerTransform": "Tank/Tower", "gunTransform": "Tank/Tower/Gun",
                                 "towerRotationSpeed": 40, "gunRotationSpeed": 25, "lookFix": -1}},
          {"BossController": {"endPos": [0, 0, 24]}}],
          "children": [{"name": "Tower", "children": [{"name": "Gun"}]}]})"},
      {"templates/Truck.json", R"({"instance": "Tank", "name": "Truck"})"},
      {"templates/Crate.json", R"({})"},
      {"scene.json", R"({"objects": [
          {"name": "Player"},
          {"name": "Spawner", "position": [0, 0, 60], "components": [{"EnemySpawner":
              {"miniBossPrefab": "Tank", "bossPrefabs": ["Truck", "Tank"], "playerTransform": "Player"}}]}]})"},
  };
}

class BossContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterCombatTypes();
  }
};

TEST_F(BossContentTest, ValidBossesHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidBossContent()), ""); }

TEST_F(BossContentTest, RulesNameTheBrokenField) {
  const BrokenContent cases[] = {
      {"no big boss", "scene.json", R"(["Truck", "Tank"])", "[]",
       "EnemySpawner.bossPrefabs: expected at least one boss template, found none"},
      {"a big boss without aim", "scene.json", R"(["Truck", "Tank"])", R"(["Truck", "Crate"])",
       "EnemySpawner.bossPrefabs[1]: expected a boss template with a BossAimController on its root, found \"Crate\""},
      {"a mini boss without aim", "scene.json", R"("miniBossPrefab": "Tank")", R"("miniBossPrefab": "Crate")",
       "EnemySpawner.miniBossPrefab: expected a boss template with a BossAimController on its root"},
      {"no player to aim at", "scene.json", R"("playerTransform": "Player")", R"("playerTransform": null)",
       "EnemySpawner.playerTransform"},
      {"a turret that never turns", "templates/Tank.json", R"("towerRotationSpeed": 40)", R"("towerRotationSpeed": 0)",
       "BossAimController.towerRotationSpeed: expected degrees per second above 0, found 0"},
      {"a gun that turns backward", "templates/Tank.json", R"("gunRotationSpeed": 25)", R"("gunRotationSpeed": -5)",
       "BossAimController.gunRotationSpeed: expected degrees per second above 0"},
  };
  ExpectProblems(ValidBossContent(), cases);
}

}  // namespace
}  // namespace lf::test
