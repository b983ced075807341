/*
 * Checks how PlayerSettings reads, limits, announces and saves its values. Reading and setting
 * treat a bad value differently: a stored value out of range reads as the default and logs a
 * warning, while a setter moves a number to the nearest bound and logs nothing. The tests
 * therefore plant bad values through Store directly, and count warnings through the fixture's log
 * capture. The last test uses a store on disk to show that changes outlive a session.
 */
#include "game/core/PlayerSettings.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/SettingsChangedEvent.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf::test {
namespace {

class PlayerSettingsTest : public ::testing::Test {
 protected:
  // The body of a destructor runs before the members are destroyed, so the store is closed while
  // the temporary folder still exists.
  ~PlayerSettingsTest() override { Store::Close(); }

  // Returned as int so that the difference of two counts compares with plain int literals.
  int Warnings() const { return static_cast<int>(log.Messages(Log::Level::Warning).size()); }

  LogCapture log;
  TempFolder folder;
};

// What each setting reads as, from what a save file may hold. Values that are out of range
// (an edited or damaged file) count as the default, with a warning.
TEST_F(PlayerSettingsTest, ReadsStoredValuesWithinTheirRangesAndDefaultsTheRest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // Writes the key straight into the store, because the setters would bring the value into range
    // first.
    std::function<void()> store;
    // Switches are turned into 1 or 0 here, so that they fit in one table with the volumes.
    std::function<float()> read;
    float expected;
    bool warned;
  };
  // The bounds belong to the range: 0 and 1 for a volume, 0.5 and 2 for the drag are read as
  // stored, while 0.4 and 2.5 fall back to 1. A switch accepts just 0 and 1; with 2 stored,
  // vibration reads as its default, on, and with -1 stored, reduced motion reads as its default,
  // off.
  const Case cases[] = {
      {"MusicAbsent", [] {}, PlayerSettings::MusicVolume, 0.8f, false},
      {"MusicQuiet", [] { Store::SetFloat("MusicVolume", 0.25f); }, PlayerSettings::MusicVolume, 0.25f, false},
      {"MusicSilent", [] { Store::SetFloat("MusicVolume", 0.0f); }, PlayerSettings::MusicVolume, 0.0f, false},
      {"MusicTooLoud", [] { Store::SetFloat("MusicVolume", 1.5f); }, PlayerSettings::MusicVolume, 0.8f, true},
      {"EffectsBelowSilence", [] { Store::SetFloat("EffectsVolume", -0.1f); }, PlayerSettings::EffectsVolume, 0.8f,
       true},
      {"EffectsNotANumber", [nan] { Store::SetFloat("EffectsVolume", nan); }, PlayerSettings::EffectsVolume, 0.8f,
       true},
      {"EffectsFull", [] { Store::SetFloat("EffectsVolume", 1.0f); }, PlayerSettings::EffectsVolume, 1.0f, false},
      {"DragAbsent", [] {}, PlayerSettings::DragSensitivity, 1.0f, false},
      {"DragLowest", [] { Store::SetFloat("DragSensitivity", 0.5f); }, PlayerSettings::DragSensitivity, 0.5f, false},
      {"DragHighest", [] { Store::SetFloat("DragSensitivity", 2.0f); }, PlayerSettings::DragSensitivity, 2.0f, false},
      {"DragTooSlow", [] { Store::SetFloat("DragSensitivity", 0.4f); }, PlayerSettings::DragSensitivity, 1.0f, true},
      {"DragTooFast", [] { Store::SetFloat("DragSensitivity", 2.5f); }, PlayerSettings::DragSensitivity, 1.0f, true},
      {"VibrationAbsent", [] {}, [] { return float(PlayerSettings::Vibration()); }, 1.0f, false},
      {"VibrationOff", [] { Store::SetInt("Vibration", 0); }, [] { return float(PlayerSettings::Vibration()); }, 0.0f,
       false},
      {"VibrationTwo", [] { Store::SetInt("Vibration", 2); }, [] { return float(PlayerSettings::Vibration()); }, 1.0f,
       true},
      {"ReducedMotionAbsent", [] {}, [] { return float(PlayerSettings::ReducedMotion()); }, 0.0f, false},
      {"ReducedMotionOn", [] { Store::SetInt("ReducedMotion", 1); }, [] { return float(PlayerSettings::ReducedMotion()); },
       1.0f, false},
      {"ReducedMotionNegative", [] { Store::SetInt("ReducedMotion", -1); },
       [] { return float(PlayerSettings::ReducedMotion()); }, 0.0f, true},
  };
  for (const Case& c : cases) {
    // A new store in memory for each case, so the cases named Absent find no key left by the one
    // before.
    Store::UseMemory();
    c.store();
    // The log is not cleared between cases, so a case looks only at the warnings its own read
    // added.
    int before = Warnings();
    EXPECT_EQ(c.read(), c.expected) << c.name;
    EXPECT_EQ(Warnings() - before, c.warned ? 1 : 0) << c.name;
  }
}

TEST_F(PlayerSettingsTest, ABadValueIsLoggedOnceHoweverOftenItIsRead) {
  // 7.25 lies above the highest drag of 2, so the reads give the default of 1. The one warning
  // names both the key and the value found.
  Store::SetFloat("DragSensitivity", 7.25f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PlayerSettings::DragSensitivity(), 1.0f);
  ASSERT_EQ(Warnings(), 1);
  EXPECT_THAT(log.Messages(Log::Level::Warning)[0], ::testing::HasSubstr("\"DragSensitivity\" holds 7.25"));
}

TEST_F(PlayerSettingsTest, SettersBringValuesIntoRange) {
  // 1.7 comes down to 1, -3 goes up to 0 and 0.1 goes up to 0.5.
  PlayerSettings::SetMusicVolume(1.7f);
  PlayerSettings::SetEffectsVolume(-3.0f);
  PlayerSettings::SetDragSensitivity(0.1f);
  EXPECT_EQ(PlayerSettings::MusicVolume(), 1.0f);
  EXPECT_EQ(PlayerSettings::EffectsVolume(), 0.0f);
  EXPECT_EQ(PlayerSettings::DragSensitivity(), 0.5f);
  // Not a number is neither below nor above a bound, so there is no nearest one to move to. The
  // setter keeps the earlier 0.5 and does not fall back to the default of 1.
  PlayerSettings::SetDragSensitivity(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(PlayerSettings::DragSensitivity(), 0.5f);
  // What the setters stored is within range, so reading it back logs nothing.
  EXPECT_EQ(Warnings(), 0);
}

// Each change is saved at once, so the settings of one session are those of the next.
TEST_F(PlayerSettingsTest, ChangesAreAnnouncedAndSurviveAReopenOfTheStore) {
  struct Counter {
    int heard = 0;
    void OnChanged(SettingsChangedEvent&) { ++heard; }
  } counter;
  Connection listening = EventManager::AddListener<SettingsChangedEvent, &Counter::OnChanged>(&counter);

  Store::Open(folder.path());
  // All five values differ from their defaults, so a change that was not saved would show as the
  // default after the reopen.
  PlayerSettings::SetMusicVolume(0.3f);
  PlayerSettings::SetEffectsVolume(0.6f);
  PlayerSettings::SetVibration(false);
  PlayerSettings::SetDragSensitivity(1.4f);
  PlayerSettings::SetReducedMotion(true);
  // One event for each setter called.
  EXPECT_EQ(counter.heard, 5);

  // Nothing here calls Save, and closing drops what was not saved, so the setters must have saved
  // by themselves.
  Store::Close();
  Store::Open(folder.path());
  // Compared exactly, so the file has to keep a float without loss.
  EXPECT_EQ(PlayerSettings::MusicVolume(), 0.3f);
  EXPECT_EQ(PlayerSettings::EffectsVolume(), 0.6f);
  EXPECT_FALSE(PlayerSettings::Vibration());
  EXPECT_EQ(PlayerSettings::DragSensitivity(), 1.4f);
  EXPECT_TRUE(PlayerSettings::ReducedMotion());
}

}  // namespace
}  // namespace lf::test
