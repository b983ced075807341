/*
 * Checks the content rules for boosters by looking at the problems reported for small JSON texts.
 * One valid set of texts is the base; each broken case names a file in it, a fragment to replace,
 * the replacement and the message expected. The physics, render, UI and pickup types are
 * registered once for the suite, since the texts use components from several of them.
 */
#include "game/pickups/PickupsTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// A booster capsule with its three variants, and the HUD's booster row.
ContentTexts ValidContent() {
  // The broken cases find their fragments by exact text, so a change of spacing, number or order
  // here must be made there too. The weapon duration stands last, with its comma in front, so that
  // cutting both leaves valid JSON.
  return {
      {"templates/Booster.json", R"({"components": [{"BoosterController": {"speed": 2}}], "children": [
          {"name": "Arrow", "active": false}, {"name": "Bullet", "active": false}, {"name": "Coins", "active": false},
          {"name": "Trigger", "components": [{"BoxCollider": {"isTrigger": true}},
              {"BoosterDetection": {"boosters": ["Booster/Arrow", "Booster/Bullet", "Booster/Coins"]}}]}]})"},
      {"scene.json", R"({"objects": [
          {"name": "Speed", "children": [{"name": "Fill", "components": [{"Image": {}}]}]},
          {"name": "Weapon", "children": [{"name": "Fill", "components": [{"Image": {}}]}]},
          {"name": "Money", "children": [{"name": "Fill", "components": [{"Image": {}}]}]},
          {"name": "Boosters", "components": [{"BoosterManager": {
              "speedIndicator": "Speed", "weaponIndicator": "Weapon", "moneyIndicator": "Money",
              "speedFill": "Speed/Fill", "weaponFill": "Weapon/Fill", "moneyFill": "Money/Fill",
              "speedEffectDuration": 6, "moneyEffectDuration": 8, "weaponEffectDuration": 5}}]}]})"},
  };
}

class PickupsTypesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPickupsTypes();
  }
};

// The baseline for the cases below: a problem already present here would blur which edit caused
// which message.
TEST_F(PickupsTypesTest, ValidBoostersHaveNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(PickupsTypesTest, RulesNameTheBrokenField) {
  // A duration left out is reported as 0, just like one written as 0. Putting Arrow in place of
  // Coins keeps three entries, so the count rule is met and the repeat is reported at index 2, its
  // second place.
  const BrokenContent cases[] = {
      {"a duration of 0", "scene.json", R"("speedEffectDuration": 6)", R"("speedEffectDuration": 0)",
       "BoosterManager.speedEffectDuration: expected a positive number of seconds, found 0"},
      {"a negative duration", "scene.json", R"("moneyEffectDuration": 8)", R"("moneyEffectDuration": -1)",
       "BoosterManager.moneyEffectDuration: expected a positive number of seconds, found -1"},
      {"a duration left out", "scene.json", R"(, "weaponEffectDuration": 5)", "",
       "BoosterManager.weaponEffectDuration: expected a positive number of seconds, found 0"},
      {"two variants", "templates/Booster.json", R"(, "Booster/Coins"])", "]",
       "BoosterDetection.boosters: expected one variant per booster kind (Speed, Weapon, Money), found 2"},
      {"a variant twice", "templates/Booster.json", R"("Booster/Coins"])", R"("Booster/Arrow"])",
       "BoosterDetection.boosters[2]: expected a variant of its own, found \"Arrow\" twice"},
  };
  ExpectProblems(ValidContent(), cases);
}

}  // namespace
}  // namespace lf::test
