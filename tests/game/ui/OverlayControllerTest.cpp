/*
 * Checks the overlay against a real money manager on the same HUD object: kills, progress steps,
 * checkpoints and button clicks go in, and label texts, button faces, bar fill, the published
 * slots and the store are read back. Faces, slots and the stored section are checked right after
 * loading, while labels are read once the first frame has run. The section number and level length
 * are static values in VarSaver, outside the scene, so they are set or read without going through
 * the overlay.
 */
#include "game/ui/OverlayController.h"

#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

enum Upgrade { Weapon, Armor, Income };

class OverlayControllerTest : public HudFixture {
 protected:
  // Returns a reference to the fixture's member, whose pointers are replaced at each load, so use
  // it after loading.
  UpgradeWidgets& Widgets(Upgrade which) { return which == Weapon ? dps : which == Armor ? armor : income; }
  // The money total first, then three prices, then three levels, each in weapon, armor, income
  // order; the expected lists rely on it.
  std::vector<std::string> Labels() const {
    return {Text(moneyText), Text(dps.cost),  Text(armor.cost),  Text(income.cost),
            Text(dps.level), Text(armor.level), Text(income.level)};
  }
};

TEST_F(OverlayControllerTest, NumbersAreGroupedByThree) {
  struct Case {
    int value;
    const char* shown;
  };
  // The sign must not count as a digit, or -999 would gain a comma. INT_MIN has no positive
  // counterpart in int, so its digits cannot come from simply negating it.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
  };
  for (const Case& c : cases) EXPECT_EQ(OverlayController::FormatN0(c.value), c.shown) << c.value;
}

TEST_F(OverlayControllerTest, MoneyLabelFollowsTheTotal) {
  LoadAndStart();
  EXPECT_EQ(Text(moneyText), "0");
  Kill(12345);
  EXPECT_EQ(Text(moneyText), "12,345");
}

TEST_F(OverlayControllerTest, FirstFrameShowsPricesAndLevels) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 12);
  Store::SetInt(SaveKeys::MaxHealth, 4);
  Store::SetInt(SaveKeys::MoneyUpgradeLevel, 30);
  Store::SetInt(SaveKeys::MoneyTotal, 1500);
  LoadAndStart();
  // Armor shows level 3 for a stored maximum health of 4. The income price at level 30 is long
  // enough to need two separators.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1,500", "1,312", "48", "1,917,525", "Level 12", "Level 3",
                                                "Level 30"}));
}

TEST_F(OverlayControllerTest, PublishesItsLabelsAndButtonsAsTheHudsSlotsFromCreationOn) {
  Load();
  const HudSlots& slots = VarSaver::Run().hud;
  EXPECT_EQ(slots.money, moneyText->Id());
  struct Case {
    const char* name;
    const UpgradeWidgets& widgets;
  };
  // The array order is part of the check: slot 0 is damage, 1 armor, 2 income. The cases refer to
  // the fixture's widgets, already filled by the load.
  const Case cases[] = {{"damage", dps}, {"armor", armor}, {"income", income}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const HudSlots::Upgrade& slot = slots.upgrades[i];
    EXPECT_STREQ(slot.name, cases[i].name);
    EXPECT_EQ(slot.button, cases[i].widgets.button->Id()) << cases[i].name;
    EXPECT_EQ(slot.price, cases[i].widgets.cost->Id()) << cases[i].name;
    EXPECT_EQ(slot.level, cases[i].widgets.level->Id()) << cases[i].name;
  }
}

TEST_F(OverlayControllerTest, FacesShowWhatIsAffordable) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 2);  // 37
  Store::SetInt(SaveKeys::MaxHealth, 2);           // 30
  Store::SetInt(SaveKeys::MoneyTotal, 29);
  // Set by the notifications of the money manager's loading, before any frame.
  Load();
  EXPECT_EQ(Face(dps), &deactiveDamage);
  EXPECT_EQ(Face(armor), &deactiveArmor);
  EXPECT_EQ(Face(income), &activeMoney);
  Step();
  Kill(1);
  EXPECT_EQ(Face(dps), &deactiveDamage);
  EXPECT_EQ(Face(armor), &activeArmor);
  EXPECT_EQ(Face(income), &activeMoney);
  income.button->Click();  // 30 - 25 leaves 5
  EXPECT_EQ(Face(armor), &deactiveArmor);
  EXPECT_EQ(Face(income), &deactiveMoney);
}

TEST_F(OverlayControllerTest, ButtonsBuyAndUpdateTheirLabels) {
  struct Case {
    const char* name;
    int startTotal;
    Upgrade button;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"weapon", 100, Weapon, {"75", "30", "25", "25", "Level 1", "Level 0", "Level 0"}},
      {"armor", 100, Armor, {"75", "25", "30", "25", "Level 0", "Level 1", "Level 0"}},
      {"income", 100, Income, {"75", "25", "25", "30", "Level 0", "Level 0", "Level 1"}},
      {"without the money nothing changes", 24, Weapon,
       {"24", "25", "25", "25", "Level 0", "Level 0", "Level 0"}},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    Store::SetInt(SaveKeys::MoneyTotal, c.startTotal);
    LoadAndStart();
    Widgets(c.button).button->Click();
    EXPECT_EQ(Labels(), c.labels) << c.name;
    engine.scene().Unload();
  }
}

TEST_F(OverlayControllerTest, StoredSectionFillsTheBarAtOnce) {
  struct Case {
    const char* name;
    int stored;  // INT_MIN: absent
    int section;
    float fill;
    size_t warnings;
  };
  // Sections 0 to 2 stand for thirds of the bar. Any other stored number is read as 0 with one
  // warning, while a missing key gives 0 silently. No frame runs before the checks, so the fill
  // cannot come from easing.
  const Case cases[] = {
      {"absent", INT_MIN, 0, 0.0f, 0},
      {"section 1", 1, 1, 1.0f / 3.0f, 0},
      {"section 2", 2, 2, 2.0f / 3.0f, 0},
      {"3 is no section", 3, 0, 0.0f, 1},
      {"below 0", -1, 0, 0.0f, 1},
      {"far out", 1000, 0, 0.0f, 1},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    if (c.stored != INT_MIN) Store::SetInt(SaveKeys::SectionNumber, c.stored);
    LogCapture log;
    Load();
    EXPECT_EQ(VarSaver::SectionNumber, c.section) << c.name;
    EXPECT_FLOAT_EQ(progressBar->FillAmount(), c.fill) << c.name;
    EXPECT_FLOAT_EQ(overlay->Progress(), c.fill) << c.name;
    EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings) << c.name;
    engine.scene().Unload();
  }
}

TEST_F(OverlayControllerTest, SectionsCycleAtCheckpointsAndAreStored) {
  LoadAndStart();
  std::vector<int> sections, stored;
  for (int i = 0; i < 4; ++i) {
    CrossCheckpoint();
    sections.push_back(VarSaver::SectionNumber);
    stored.push_back(Store::GetInt(SaveKeys::SectionNumber, -1));
  }
  // The section counts up to 2 and wraps to 0, and the store is written at every checkpoint, not
  // just at the wrap.
  EXPECT_EQ(sections, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(stored, sections);
}

TEST_F(OverlayControllerTest, OutOfRangeSectionWrapsAfterItsFirstCheckpoint) {
  Store::SetInt(SaveKeys::SectionNumber, 5);
  LoadAndStart();
  // The stored 5 was already turned into 0 on loading, so three checkpoints give 1, 2, 0. Counting
  // on from 5 modulo three would give 0, 1, 2 and end on the wrong section.
  CrossCheckpoint();
  CrossCheckpoint();
  CrossCheckpoint();
  EXPECT_EQ(VarSaver::SectionNumber, 0);
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, -1), 0);
}

TEST_F(OverlayControllerTest, ProgressFillsAThirdPerSectionAndTheThirdCheckpointEmptiesTheBar) {
  VarSaver::LevelLength = 4;
  LoadAndStart();
  // Four chunks share one third, so a step is worth 1/12 and four of them make 1/3. The frames
  // that follow move the bar only part of the way, which lets the checks below tell a kept fill
  // from one that jumped to the progress.
  for (int i = 0; i < 4; ++i) Progress();
  EXPECT_FLOAT_EQ(overlay->Progress(), 1.0f / 3.0f);
  Step(30);

  CrossCheckpoint();  // section 1: the bar keeps its place
  const float fill = progressBar->FillAmount();
  EXPECT_GT(fill, 0.0f);
  EXPECT_FLOAT_EQ(overlay->Progress(), 1.0f / 3.0f);
  CrossCheckpoint();  // section 2
  EXPECT_FLOAT_EQ(progressBar->FillAmount(), fill);
  CrossCheckpoint();  // back to 0: empty at once
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  EXPECT_EQ(overlay->Progress(), 0.0f);
}

TEST_F(OverlayControllerTest, BarEasesTowardTheProgressAndStandsStillAtTimeScale0) {
  VarSaver::LevelLength = 1;
  LoadAndStart();
  Progress();  // a third
  Step();
  const float target = 1.0f / 3.0f;
  // Each frame closes a share of the remaining gap equal to the frame time: 1/3 times 1/60 is
  // about 0.00556, and the second frame brings it to about 0.01102. The bar nears the target
  // without passing it, so the later check after 600 frames allows a small tolerance.
  EXPECT_FLOAT_EQ(progressBar->FillAmount(), target * kDt);
  Step();
  EXPECT_FLOAT_EQ(progressBar->FillAmount(), target * kDt + (target - target * kDt) * kDt);

  const float before = progressBar->FillAmount();
  Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(progressBar->FillAmount(), before);
  Time::SetTimeScale(1.0f);
  Step(600);
  EXPECT_NEAR(progressBar->FillAmount(), target, 1e-4f);
}

TEST_F(OverlayControllerTest, LevelWithoutChunksMakesNoProgressStep) {
  VarSaver::LevelLength = 0;
  LoadAndStart();
  LogCapture log;
  // A step is a third divided by the level length, which has no value for length 0. Both events
  // must leave the progress at 0, and together they log one warning.
  Progress();
  Progress();
  Step();
  EXPECT_EQ(overlay->Progress(), 0.0f);
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
}

TEST_F(OverlayControllerTest, ResetStartsOverAsOnAFirstLaunch) {
  Store::SetInt(SaveKeys::MoneyTotal, 5000);
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 4);
  Store::SetInt(SaveKeys::MaxHealth, 3);
  Store::SetInt(SaveKeys::MoneyUpgradeLevel, 2);
  Store::SetInt(SaveKeys::SectionNumber, 2);
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  Store::SetInt(SaveKeys::Gen, 0);
  LoadAndStart();
  resetButton->Click();
  // The keys are gone as soon as the click returns, before the scene reloads.
  EXPECT_FALSE(Store::HasKey(SaveKeys::MoneyTotal));
  EXPECT_FALSE(Store::HasKey(SaveKeys::FirstLaunch));
  EXPECT_FALSE(Store::HasKey(SaveKeys::Gen));
  Step();  // the reload, at the end of the frame
  // Runs the first frame of the rebuilt HUD. The load recipe has reassigned the fixture's
  // pointers, so the checks below read the new widgets.
  Step();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "25", "25", "25", "Level 0", "Level 0", "Level 0"}));
  EXPECT_EQ(VarSaver::SectionNumber, 0);
  EXPECT_EQ(progressBar->FillAmount(), 0.0f);
  EXPECT_EQ(Face(dps), &deactiveDamage);
}

TEST_F(OverlayControllerTest, TeardownUnsubscribes) {
  LoadAndStart();
  engine.scene().Unload();
  // With the overlay unloaded, this must neither advance the static section number nor store it.
  CrossCheckpoint();
  EXPECT_EQ(VarSaver::SectionNumber, 0);
  EXPECT_FALSE(Store::HasKey(SaveKeys::SectionNumber));
}

}  // namespace
}  // namespace lf::test
