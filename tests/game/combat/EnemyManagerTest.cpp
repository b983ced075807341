/*
 * The manager stores the latest player damage, maximum armor and level speed it hears, and applies
 * damage and armor to each enemy at the moment it announces itself. Existing enemies are not
 * updated when the stats change, so what an enemy gets depends on the order of AnnounceStats() and
 * Spawn().
 */
#include "game/combat/EnemyManager.h"

#include <gtest/gtest.h>

#include "tests/game/combat/EnemyFixture.h"

namespace lf::test {
namespace {

using EnemyManagerTest = EnemyFixture;

TEST_F(EnemyManagerTest, RemembersTheLastOfEachAnnouncement) {
  EnemyManager* m = Manager();
  EXPECT_EQ(m->PlayerDamage(), 0);
  EXPECT_EQ(m->PlayerMaxArmor(), 0);
  EXPECT_EQ(m->PlayerSpeed(), 0.0f);
  AnnounceStats(10, 5, 8.0f);
  AnnounceStats(12, 6, 9.5f);
  EXPECT_EQ(m->PlayerDamage(), 12);
  EXPECT_EQ(m->PlayerMaxArmor(), 6);
  EXPECT_EQ(m->PlayerSpeed(), 9.5f);
}

TEST_F(EnemyManagerTest, EnemyBeforeAnyAnnouncementGetsDamageAndArmor0) {
  Manager();
  Enemy e = Spawn(EnemyOptions{.startHealth = 7, .damageMultiplier = 1.5f, .gunDamage = 9});
  EXPECT_EQ(e.health->Health(), 0);
  EXPECT_EQ(e.gun->GetDamage(), 1);  // 1.5 x (0 / 5 + 1), truncated
}

TEST_F(EnemyManagerTest, GunDamageFollowsTheMaximumArmor) {
  struct Case {
    int maxArmor;
    float multiplier;
    int damage;
  };
  // The armor division is an integer one: 14 / 5 + 1 = 3. The multiplier comes after it and the
  // result is truncated, so 1.5 x 1 gives 1 and 1.5 x 2 gives 3. The template's gun damage of 4
  // matches no row.
  const Case cases[] = {{4, 1.0f, 1}, {5, 1.0f, 2}, {4, 1.5f, 1}, {5, 1.5f, 3}, {14, 1.0f, 3}};
  Manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "armor " << c.maxArmor << " multiplier " << c.multiplier);
    AnnounceStats(10, c.maxArmor);
    EXPECT_EQ(Spawn(EnemyOptions{.damageMultiplier = c.multiplier}).gun->GetDamage(), c.damage);
  }
}

TEST_F(EnemyManagerTest, AnUpgradeChangesOnlyEnemiesCreatedAfterIt) {
  Manager();
  AnnounceStats(0, 0);
  Enemy before = Spawn();
  AnnounceStats(1000, 10);
  Enemy after = Spawn();
  // Spawned at damage 0 and armor 0: health 0 and gun damage 0 / 5 + 1 = 1, both untouched by the
  // upgrade.
  EXPECT_EQ(before.health->GetMaxHealth(), 0);
  EXPECT_EQ(before.gun->GetDamage(), 1);
  // 1000 x 0.5 is the lowest possible draw; armor 10 gives gun damage 3.
  EXPECT_GE(after.health->GetMaxHealth(), 500);
  EXPECT_EQ(after.gun->GetDamage(), 3);
}

// The manager's scene object may go before the enemies do (a reload tears everything down):
// a manager torn down hears no more announcements.
TEST_F(EnemyManagerTest, ATornDownManagerInitialisesNothing) {
  EnemyManager* m = Manager();
  AnnounceStats(100, 0);
  engine.scene().DestroyImmediate(&m->gameObject());
  Enemy e = Spawn(EnemyOptions{.startHealth = 3});
  // A manager still listening would have set at least 50 (100 x 0.5).
  EXPECT_EQ(e.health->Health(), 3);
}

}  // namespace
}  // namespace lf::test
