/*
 * Drives a WeaponUpgradeManager in a loaded scene and checks which shooting settings it holds and
 * which damage it announces. A test may store a level first, because the manager reads it while
 * the scene loads; the first Step then brings the first announcement. After that, upgrade, booster
 * and model change events are broadcast, and their effect is read with no further frame, from
 * CurrentSettings and from the announcements gathered in `damage`. The settings hold damage per
 * shot, while the announced Damage is damage per second.
 */
#include "game/player/WeaponUpgradeManager.h"

#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "game/player/PlayerFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

class WeaponUpgradeManagerTest : public PlayerFixture {
 protected:
  void LoadManager(int boostModifier = 5) {
    Load([this, boostModifier](Scene& s) {
      manager = s.CreateObject("Weapon")->AddComponent<WeaponUpgradeManager>();
      manager->levelBoostModifier = boostModifier;
    });
  }
  // The level is absolute, not a number of steps: Upgrade(9) after level 0 gives level 9. The
  // event object is shared, so Level must be filled in before the broadcast.
  void Upgrade(int level) {
    Events().PlayerDPSUpgradeEvent.Level = level;
    Broadcast(Events().PlayerDPSUpgradeEvent);
  }
  void Boost(bool on) {
    Events().BoosterWeaponCollectEvent.Toggle = on;
    Broadcast(Events().BoosterWeaponCollectEvent);
  }
  const DamageChange& Last() const { return damage.Last(); }

  WeaponUpgradeManager* manager = nullptr;
  // Listens from the construction of the fixture, before a test loads its scene, so the very first
  // announcement is caught too.
  Heard<PlayerDamageChangeEvent, DamageChange> damage{[](const PlayerDamageChangeEvent& e) { return Payload(e); }};
};

TEST_F(WeaponUpgradeManagerTest, TableAndLevelsPastIt) {
  struct Row {
    int level, damage;
    float cooldown;
    int dps;
  };
  // The expected dps is damage divided by cooldown, rounded and not cut off: level 5 gives 1 /
  // 0.167 = 5.99, so 6, and level 22 gives 5 / 0.117 = 42.7, so 43. Past level 23 the cooldown
  // stays at 0.1 and the damage is the level less 18.
  const Row rows[] = {
      {0, 1, 1.0f, 1},     {1, 2, 1.0f, 2},     {2, 3, 1.0f, 3},     {3, 4, 1.0f, 4},
      {4, 1, 0.2f, 5},     {5, 1, 0.167f, 6},   {6, 1, 0.143f, 7},   {7, 1, 0.125f, 8},
      {8, 2, 0.222f, 9},   {9, 2, 0.2f, 10},    {10, 2, 0.166f, 12}, {11, 2, 0.143f, 14},
      {12, 3, 0.187f, 16}, {13, 3, 0.167f, 18}, {14, 3, 0.15f, 20},  {15, 3, 0.136f, 22},
      {16, 4, 0.166f, 24}, {17, 4, 0.154f, 26}, {18, 4, 0.143f, 28}, {19, 4, 0.133f, 30},
      {20, 5, 0.147f, 34}, {21, 5, 0.132f, 38}, {22, 5, 0.117f, 43}, {23, 5, 0.1f, 50},
      // Made on the fly: 10 DPS more per level.
      {24, 6, 0.1f, 60},   {25, 7, 0.1f, 70},   {30, 12, 0.1f, 120}, {118, 100, 0.1f, 1000},
  };
  LoadManager();
  Step();
  for (const Row& row : rows) {
    Upgrade(row.level);
    const ShootingSettings& s = manager->CurrentSettings();
    EXPECT_EQ(s.Damage(), row.damage) << "level " << row.level;
    EXPECT_EQ(s.Cooldown(), row.cooldown) << "level " << row.level;  // the decimal's own float
    EXPECT_FALSE(s.IsBurst()) << "level " << row.level;
    EXPECT_EQ(Last().Damage, row.dps) << "level " << row.level;
    EXPECT_EQ(Last().UpgradeLevel, row.level);
  }
}

TEST_F(WeaponUpgradeManagerTest, WithNothingStoredLevel0IsAnnouncedBeforeTheFirstFrame) {
  LoadManager();
  EXPECT_TRUE(damage.values.empty());  // creation only reads
  Step();
  ASSERT_EQ(damage.values.size(), 1u);
  EXPECT_EQ(Last().Damage, 1);
  EXPECT_EQ(Last().UpgradeLevel, 0);
  EXPECT_FLOAT_EQ(manager->CurrentSettings().Cooldown(), 1.0f);
}

TEST_F(WeaponUpgradeManagerTest, TheAnnouncedDamageIsPublished) {
  LoadManager();
  Step();
  EXPECT_EQ(VarSaver::Run().gunDamage, 1);
  Upgrade(9);
  // Level 9 deals 2 per shot with a cooldown of 0.2; the published value is the 10 per second, not
  // the 2.
  EXPECT_EQ(VarSaver::Run().gunDamage, 10);
  Boost(true);
  EXPECT_EQ(VarSaver::Run().gunDamage, Last().Damage);
}

TEST_F(WeaponUpgradeManagerTest, StoredLevelIsInForceFromCreation) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 9);
  LoadManager();
  // Read before the first Step: the settings follow the stored level already, ahead of the
  // announcement.
  EXPECT_EQ(manager->CurrentSettings().Damage(), 2);
  Step();
  EXPECT_EQ(Last().Damage, 10);
  EXPECT_EQ(Last().UpgradeLevel, 9);
}

// The store is a file a player can edit.
TEST_F(WeaponUpgradeManagerTest, StoredLevelBelow0IsTakenAs0) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, -4);
  LogCapture log;
  LoadManager();
  Step();
  EXPECT_EQ(Last().Damage, 1);
  EXPECT_EQ(Last().UpgradeLevel, 0);
  ASSERT_EQ(log.Messages(Log::Level::Warning).size(), 1u);
  EXPECT_TRUE(log.Mentions("\"WeaponUpgradeLevel\" is -4", Log::Level::Warning));
  EXPECT_EQ(Store::GetInt(SaveKeys::WeaponUpgradeLevel, 0), -4);  // it never writes the level
}

TEST_F(WeaponUpgradeManagerTest, BoosterAddsItsLevelsOnTopAndFallsBack) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 20);
  LoadManager(/*boostModifier=*/5);
  Step();
  Boost(true);
  // 20 + 5 = 25 lies past the table, so the damage is 25 - 18 = 7, and 7 / 0.1 gives the 70
  // announced.
  EXPECT_EQ(manager->CurrentSettings().Damage(), 7);
  EXPECT_FLOAT_EQ(manager->CurrentSettings().Cooldown(), 0.1f);
  EXPECT_EQ(Last().Damage, 70);
  EXPECT_EQ(Last().UpgradeLevel, 25);
  Boost(true);  // a second booster while one runs: the same bonus, not twice
  EXPECT_EQ(Last().UpgradeLevel, 25);
  Boost(false);
  EXPECT_EQ(Last().Damage, 34);
  EXPECT_EQ(Last().UpgradeLevel, 20);
}

// The store is a file a player can edit: the booster's levels on top of the largest stored level
// stop at the largest level, past the table, instead of wrapping to a place before it.
TEST_F(WeaponUpgradeManagerTest, BoosterOnAStoredLevelNearTheLargestIntStopsThere) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, INT_MAX - 2);
  LoadManager(/*boostModifier=*/5);
  Step();
  Boost(true);
  // INT_MAX - 2 + 5 does not fit an int, so the sum stops at INT_MAX. The damage, 18 less, still
  // fits; ten times that does not, so the announced value stops at INT_MAX as well.
  EXPECT_EQ(Last().UpgradeLevel, INT_MAX);
  EXPECT_EQ(manager->CurrentSettings().Damage(), INT_MAX - 18);
  EXPECT_EQ(Last().Damage, INT_MAX);
  Boost(false);
  // The level below the bonus is kept apart from the clipped sum; subtracting 5 from INT_MAX would
  // end at the wrong level.
  EXPECT_EQ(Last().UpgradeLevel, INT_MAX - 2);
}

TEST_F(WeaponUpgradeManagerTest, UpgradeUnderTheBoosterKeepsTheBonus) {
  LoadManager(/*boostModifier=*/3);
  Step();
  Boost(true);
  Upgrade(2);
  // The upgrade replaces the level under the bonus: 2 + 3 = 5, whose row in the table gives 6 per
  // second.
  EXPECT_EQ(Last().UpgradeLevel, 5);
  EXPECT_EQ(Last().Damage, 6);
}

TEST_F(WeaponUpgradeManagerTest, ModelChangeAnnouncesTheLevelAgain) {
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 12);
  LoadManager();
  Step();
  Broadcast(Events().PlayerModelChangeEvent);
  // One announcement from the start and one from the model change, although the level did not move
  // in between.
  ASSERT_EQ(damage.values.size(), 2u);
  EXPECT_EQ(Last().Damage, 16);
  EXPECT_EQ(Last().UpgradeLevel, 12);
}

}  // namespace
}  // namespace lf::test
