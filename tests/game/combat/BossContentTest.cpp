// The load-time rules of the boss components: the spawner's templates, the aim rates, the
// health multiplier.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/combat/CombatTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// A set of content without problems, from which the broken cases are made. Truck is an instance of
// Tank and has no components of its own here, so it passes as a boss through what it takes from
// Tank. Crate is used by nothing in this valid set; it is there for the cases that need a template
// without a BossAimController. The replaced texts are matched as written, so a change of spacing
// or values here has to be repeated in the cases.
ContentTexts ValidBossContent() {
  return {
      {"templates/Tank.json", R"({"components": [
          {"BossAimController": {"towerTransform": "Tank/Tower", "gunTransform": "Tank/Tower/Gun",
                                 "towerRotationSpeed": 40, "gunRotationSpeed": 25, "lookFix": -1}},
          {"BossController": {"endPos": [0, 0, 24]}},
          {"BossHealthManager": {"healthOffset": 2, "healthAddition": 10, "indicatorController": "Tank/Label"}}],
          "children": [{"name": "Tower", "children": [{"name": "Gun"}]},
                       {"name": "Label", "components": [{"RichTextLabel": {}},
                                                        {"HealthIndicatorController": {"healthText": "Tank/Label"}}]}]})"},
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
  // The component types are registered once for the suite, before the first load, because the
  // texts name physics, render, UI and combat components.
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterCombatTypes();
  }
};

// Without this baseline, a complaint in a broken case could come from the shared content and not
// from the change made to it.
TEST_F(BossContentTest, ValidBossesHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidBossContent()), ""); }

// A case names the file, the text to replace, its replacement and the complaint expected. The
// first one turns the list of big bosses into an empty list and expects the rule about at least
// one template. In the second, Crate is the second entry, so the message has to point at index 1.
// The last one sets healthAddition equal to healthOffset, the edge of its rule: 2 with a random
// part of 2 could come out as 0, and the boss would have no health.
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
      {"a random part below 0", "templates/Tank.json", R"("healthOffset": 2)", R"("healthOffset": -1)",
       "BossHealthManager.healthOffset: expected 0 or more, found -1"},
      {"a boss that may have no health", "templates/Tank.json", R"("healthAddition": 10)", R"("healthAddition": 2)",
       "BossHealthManager.healthAddition: expected more than healthOffset (2), so every boss has some health, found 2"},
  };
  ExpectProblems(ValidBossContent(), cases);
}

}  // namespace
}  // namespace lf::test
