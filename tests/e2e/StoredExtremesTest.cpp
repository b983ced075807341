// Every stored value comes from a file a player can edit. Each key the game stores is set to the
// ends of int's range and to the values around 0 and the top, and the bot plays a short run on
// it with the three boosters taken, the weapon booster's levels going on top of the stored level.
// Built with the sanitizers, any overflow, bad cast or index outside a table stops the run.
#include <gmock/gmock.h>

#include <climits>
#include <string>
#include <vector>

#include "BotPlayFixture.h"
#include "engine/math/Saturating.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf::test {
namespace {

using ::testing::HasSubstr;

struct StoredExtreme {
  const char* key;
  const char* valueName;
  int value;
};

void PrintTo(const StoredExtreme& e, std::ostream* os) { *os << e.key << " " << e.value; }

std::vector<StoredExtreme> AllExtremes() {
  const char* keys[] = {SaveKeys::Level,
                        SaveKeys::PlayedLevels,
                        SaveKeys::CurrentHealth,
                        SaveKeys::MaxHealth,
                        SaveKeys::WeaponUpgradeLevel,
                        SaveKeys::MoneyTotal,
                        SaveKeys::MoneyUpgradeLevel,
                        SaveKeys::SectionNumber,
                        SaveKeys::Ambience,
                        SaveKeys::FirstLaunch,
                        SaveKeys::Gen,
                        PlayerSettings::MusicVolumeKey,
                        PlayerSettings::EffectsVolumeKey,
                        PlayerSettings::VibrationKey,
                        PlayerSettings::DragSensitivityKey,
                        PlayerSettings::ReducedMotionKey};
  const StoredExtreme values[] = {
      {"", "Lowest", INT_MIN}, {"", "MinusOne", -1}, {"", "Zero", 0}, {"", "FiveBelowLargest", INT_MAX - 5},
      {"", "Largest", INT_MAX}};
  std::vector<StoredExtreme> all;
  for (const char* key : keys)
    for (StoredExtreme v : values) all.push_back({key, v.valueName, v.value});
  return all;
}

// Frames of play: long enough for the boosters to run out, and then on to the first checkpoint,
// which the longest level (where the largest stored levels play) reaches later.
constexpr int kFrames = 1500;
constexpr int kMostFrames = 6000;
constexpr int kBoosterFrame = 90;

class StoredExtremes : public BotPlayFixture, public ::testing::WithParamInterface<StoredExtreme> {
 protected:
  // As a pickup of each kind does.
  static void TakeEveryBooster() {
    GameEventsHandler& events = GameEventsHandler::Get();
    Take(events.BoosterWeaponCollectEvent);
    Take(events.BoosterMoneyCollectEvent);
    Take(events.BoosterSpeedCollectEvent);
  }
  template <class Booster>
  static void Take(Booster& booster) {
    booster.Toggle = true;
    EventManager::Broadcast(booster);
  }
};

TEST_P(StoredExtremes, TheBotKillsSavesAtTheCheckpointAndKeepsSaneValues) {
  const StoredExtreme& e = GetParam();
  Store::SetInt(e.key, e.value);
  const int playedLevels = Store::GetInt(SaveKeys::PlayedLevels, 0);
  ASSERT_NO_FATAL_FAILURE(StartPlaying({playedLevels, Store::GetInt(SaveKeys::SectionNumber, 0)}));
  int frame = 0;
  PlayUntil(kMostFrames, [&] {
    if (++frame == kBoosterFrame) TakeEveryBooster();
    return frame >= kFrames && Bot().Checkpoints() >= 1;
  });

  EXPECT_GE(frame, kFrames);
  EXPECT_GT(CountRows(ReportRows(), "kill"), 0);
  ASSERT_GE(Bot().Checkpoints(), 1);
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), SaturatingIncrement(playedLevels));
  const RunState& run = VarSaver::Run();
  EXPECT_GE(run.gunDamage, 1);
  EXPECT_GE(run.maxHealth, 1);
  EXPECT_GE(VarSaver::SectionNumber, 0);
  EXPECT_LT(VarSaver::SectionNumber, 3);
  EXPECT_GE(VarSaver::AmbienceNumber, 0);
  EXPECT_LT(VarSaver::AmbienceNumber, 3);
  // A value out of range is named where it is read; nothing else goes wrong.
  for (const std::string& problem : Problems()) EXPECT_THAT(problem, HasSubstr(e.key));
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StoredExtremes, ::testing::ValuesIn(AllExtremes()), [](const auto& info) {
  return std::string(info.param.key) + info.param.valueName;
});

}  // namespace
}  // namespace lf::test
