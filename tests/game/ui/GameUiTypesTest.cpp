/*
 * Checks a HUD content, held as JSON texts, against the rules for the overlay, the money manager
 * and the drag hint. The intact content has to give an empty report. After that, one replacement
 * per case breaks a single rule, and the report has to name it. The order of the components on the
 * HUD object is part of what is checked, so it matters in the base text as well.
 */
#include "game/ui/GameUiTypes.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// The HUD object with the overlay ahead of the money manager, every widget wired; a drag hint.
ContentTexts ValidContent() {
  // Button and image fields share a path such as "HUD/Damage" because that object carries both
  // components, and the field's type decides which one is meant. The labels are children named
  // Cost and Level under each button, so their full paths keep them apart. The three upgrades
  // share the sprites On and Off, since these rules need a sprite to be set but not a different
  // one per upgrade.
  return {
      {"assets.json", R"({"sprite": {"On": {}, "Off": {}}})"},
      {"scene.json", R"({"objects": [
          {"name": "HUD", "components": [
              {"OverlayController": {
                  "dpsUpgradeButton": "HUD/Damage", "armorUpgradeButton": "HUD/Armor",
                  "moneyUpgradeButton": "HUD/Income", "dpsUpgradeButtonImage": "HUD/Damage",
                  "armorUpgradeButtonImage": "HUD/Armor", "moneyUpgradeButtonImage": "HUD/Income",
                  "moneyText": "HUD/Money", "dpsUpgradeCost": "HUD/Damage/Cost", "armorUpgradeCost": "HUD/Armor/Cost",
                  "moneyUpgradeCost": "HUD/Income/Cost", "dpsUpgradeLevel": "HUD/Damage/Level",
                  "armorUpgradeLevel": "HUD/Armor/Level", "moneyUpgradeLevel": "HUD/Income/Level",
                  "progressBar": "HUD/Bar", "activeDamage": "On", "activeArmor": "On", "activeMoney": "On",
                  "deactiveDamage": "Off", "deactiveArmor": "Off", "deactiveMoney": "Off",
                  "resetButton": "HUD/Reset"}},
              {"MoneyManager": {"moneyBoostModifier": 2}}],
           "children": [
              {"name": "Damage", "components": [{"Button": {}}, {"Image": {}}],
               "children": [{"name": "Cost", "components": [{"TextLabel": {}}]},
                            {"name": "Level", "components": [{"TextLabel": {}}]}]},
              {"name": "Armor", "components": [{"Button": {}}, {"Image": {}}],
               "children": [{"name": "Cost", "components": [{"TextLabel": {}}]},
                            {"name": "Level", "components": [{"TextLabel": {}}]}]},
              {"name": "Income", "components": [{"Button": {}}, {"Image": {}}],
               "children": [{"name": "Cost", "components": [{"TextLabel": {}}]},
                            {"name": "Level", "components": [{"TextLabel": {}}]}]},
              {"name": "Money", "components": [{"TextLabel": {}}]},
              {"name": "Bar", "components": [{"Image": {"type": "Filled"}}]},
              {"name": "Reset", "components": [{"Button": {}}]}]},
          {"name": "Hint", "components": [{"DragHint": {"distance": 100, "period": 1.5}}]}]})"},
  };
}

class GameUiTypesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A static local is initialised once per process, so the types are registered a single time
    // even if the suite is set up again. The cast to void keeps the otherwise unread variable from
    // raising a warning.
    static bool done = [] {
      RegisterUiTypes();
      RegisterGameUiTypes();
      return true;
    }();
    (void)done;
  }
};

// Shows that the base content is sound, so that a report in the next test stems from the edit made
// there.
TEST_F(GameUiTypesTest, ValidHudHasNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(GameUiTypesTest, RulesNameTheBrokenField) {
  // The first case adds a second money manager ahead of the overlay and leaves the one behind it,
  // so a single manager in front is enough to break the order. The second puts a Canvas in the
  // manager's place, which keeps the list filled but leaves the overlay without a manager. The
  // limits differ at 0: the boost factor and the period must be above it, while a distance of 0 is
  // allowed and only a negative one is reported.
  const BrokenContent cases[] = {
      {"a money manager ahead of the overlay", "scene.json", R"({"OverlayController": {)",
       R"({"MoneyManager": {}}, {"OverlayController": {)",
       "OverlayController: expected the OverlayController before the MoneyManager on their object, found it after"},
      {"no money manager", "scene.json", R"({"MoneyManager": {"moneyBoostModifier": 2}}])", R"({"Canvas": {}}])",
       "OverlayController: expected a MoneyManager after the OverlayController on its object, found none"},
      {"a booster that takes money", "scene.json", R"("moneyBoostModifier": 2)", R"("moneyBoostModifier": 0)",
       "MoneyManager.moneyBoostModifier: expected a factor above 0, found 0"},
      {"a label left unset", "scene.json", R"("moneyText": "HUD/Money")", R"("moneyText": null)", "moneyText"},
      {"a hint that never swings", "scene.json", R"("period": 1.5)", R"("period": 0)",
       "DragHint.period: expected seconds above 0, found 0"},
      {"a hint that swings inside out", "scene.json", R"("distance": 100)", R"("distance": -5)",
       "DragHint.distance: expected reference pixels of 0 or more, found -5"},
  };
  // The unset label expects just the field's name, so that case does not depend on the wording of
  // the message.
  ExpectProblems(ValidContent(), cases);
}

}  // namespace
}  // namespace lf::test
