/*
 * Drives the settings panel through its buttons and checks the labels, the bars and the stored
 * player settings against each other. The fixture builds the panel inactive and wires its rows,
 * and a test then opens it, so values put in the store before that are the ones it must show.
 * Clicks and setting changes are checked without a frame in between, so the labels have to follow
 * at once.
 */
#include "game/ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/core/PlayerSettings.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf::test {
namespace {

// The settings panel with its five rows of buttons, bars and labels, hidden at first as in
// the game. Each load (and reload) builds it again.
class SettingsPanelTest : public ::testing::Test {
 protected:
  // The scene is unloaded first, so the panel is gone by the time the store closes.
  ~SettingsPanelTest() override {
    engine.scene().Unload();
    Store::Close();
  }

  void Load() {
    // A reload runs this function again, so `panel` then points at the new component and anything
    // taken from the old one is stale.
    engine.scene().Load([this](Scene& s) {
      GameObject* object = s.CreateObject("Settings Panel");
      object->SetActive(false);
      panel = object->AddComponent<SettingsPanel>();
      Slider(object, "Music", panel->music);
      Slider(object, "Effects", panel->effects);
      Slider(object, "Drag", panel->dragSensitivity);
      Toggle(object, "Vibration", panel->vibration);
      Toggle(object, "Reduced Motion", panel->reducedMotion);
    });
  }
  // `row` is a reference into the panel component, so these assignments wire the panel itself.
  static void Slider(GameObject* parent, const std::string& name, SettingsSliderRow& row) {
    GameObject* o = parent->AddChild(name);
    row.lower = o->AddChild("Lower")->AddComponent<Button>();
    row.raise = o->AddChild("Raise")->AddComponent<Button>();
    row.fill = o->AddChild("Fill")->AddComponent<Image>();
    row.value = o->AddChild("Value")->AddComponent<TextLabel>();
  }
  static void Toggle(GameObject* parent, const std::string& name, SettingsToggleRow& row) {
    GameObject* o = parent->AddChild(name);
    // The button sits on the row object itself, where a slider row has two child buttons.
    row.toggle = o->AddComponent<Button>();
    row.value = o->AddChild("Value")->AddComponent<TextLabel>();
  }
  void Open() {
    panel->gameObject().SetActive(true);
    engine.Frame(1.0f / 60.0f);
  }
  static void Press(const Ref<Button>& button, int times = 1) {
    for (int i = 0; i < times; ++i) button->Click();
  }
  static std::string Shown(const SettingsSliderRow& row) { return row.value->Text(); }
  static std::string Shown(const SettingsToggleRow& row) { return row.value->Text(); }

  Engine engine;
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, OpensOnTheStoredValuesAndDefaultsForBadOnes) {
  Store::SetFloat(PlayerSettings::MusicVolumeKey, 0.3f);
  // Above the range, and expected to fall back to the default of 80% with a warning, not to be
  // clamped to 100%.
  Store::SetFloat(PlayerSettings::EffectsVolumeKey, 1.7f);
  Store::SetFloat(PlayerSettings::DragSensitivityKey, 1.5f);
  Store::SetInt(PlayerSettings::VibrationKey, 0);
  Store::SetInt(PlayerSettings::ReducedMotionKey, 1);
  // Captures from before the load, so a warning logged while loading or opening is caught as well.
  LogCapture log;
  Load();
  Open();
  EXPECT_EQ(Shown(panel->music), "30%");
  EXPECT_FLOAT_EQ(panel->music.fill->FillAmount(), 0.3f);
  EXPECT_EQ(Shown(panel->effects), "80%");
  EXPECT_EQ(Shown(panel->dragSensitivity), "1.5x");
  // The bar shows the place within the range 0.5 to 2.0, not the value itself: (1.5 - 0.5) / (2.0
  // - 0.5) = 2/3.
  EXPECT_NEAR(panel->dragSensitivity.fill->FillAmount(), 2.0f / 3.0f, 1e-5f);
  EXPECT_EQ(Shown(panel->vibration), "Off");
  EXPECT_EQ(Shown(panel->reducedMotion), "On");
  EXPECT_TRUE(log.Mentions("EffectsVolume", Log::Level::Warning));
}

// Each press is one step, stops at the ends of the range, and lands on round values.
TEST_F(SettingsPanelTest, ButtonsStepEachSettingWithinItsRange) {
  Load();
  Open();
  struct Case {
    const char* name;
    // The references point into the panel's rows, so the table holds only as long as the scene is
    // not reloaded.
    const Ref<Button>& button;
    int presses;
    const Ref<TextLabel>& label;
    const char* expected;
  };
  // The order matters, as each case starts where the one before left the setting. Music stops at
  // 100%, and three presses down give 70%. Effects reach 0% before the twelve presses are used up,
  // and one press up gives 10%, so presses past the end must not add up.
  const Case cases[] = {
      {"MusicUpPastTheTop", panel->music.raise, 4, panel->music.value, "100%"},
      {"MusicDownAgain", panel->music.lower, 3, panel->music.value, "70%"},
      {"EffectsDownPastSilence", panel->effects.lower, 12, panel->effects.value, "0%"},
      {"EffectsUpFromSilence", panel->effects.raise, 1, panel->effects.value, "10%"},
      {"DragDownPastTheLowest", panel->dragSensitivity.lower, 9, panel->dragSensitivity.value, "0.5x"},
      {"DragUpPastTheHighest", panel->dragSensitivity.raise, 20, panel->dragSensitivity.value, "2.0x"},
      {"VibrationOff", panel->vibration.toggle, 1, panel->vibration.value, "Off"},
      {"VibrationOnAgain", panel->vibration.toggle, 1, panel->vibration.value, "On"},
      {"ReducedMotionOn", panel->reducedMotion.toggle, 1, panel->reducedMotion.value, "On"},
  };
  for (const Case& c : cases) {
    Press(c.button, c.presses);
    EXPECT_EQ(c.label->Text(), c.expected) << c.name;
  }
  EXPECT_FLOAT_EQ(PlayerSettings::MusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(PlayerSettings::DragSensitivity(), 2.0f);
}

TEST_F(SettingsPanelTest, ChangesSurviveAReopenOfTheStoreAndAReload) {
  TempFolder folder;
  Store::Open(folder.path());
  Load();
  Open();
  Press(panel->music.lower, 2);
  Press(panel->reducedMotion.toggle);
  // Closing and opening the same folder again makes the values come back from what was saved
  // there.
  Store::Close();
  Store::Open(folder.path());
  engine.scene().RequestReload();
  // The requested reload happens in this frame; the new panel starts inactive, so it has to be
  // opened again.
  engine.Frame(1.0f / 60.0f);
  Open();
  EXPECT_EQ(Shown(panel->music), "60%");
  EXPECT_EQ(Shown(panel->reducedMotion), "On");
}

// A change made elsewhere (another panel, a test) shows while the panel is open.
TEST_F(SettingsPanelTest, FollowsChangesFromElsewhere) {
  Load();
  Open();
  PlayerSettings::SetEffectsVolume(0.25f);
  EXPECT_EQ(Shown(panel->effects), "25%");
}

}  // namespace
}  // namespace lf::test
