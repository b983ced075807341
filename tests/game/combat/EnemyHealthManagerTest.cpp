/*
 * Follows an enemy's health from its initialisation through damage to its single death. The
 * manager must exist and the player's stats must be announced before Spawn(), because the health
 * is worked out during the spawn and replaces the template's value. TakeDamage() then updates
 * health, label and death within the call, so most checks need no frame in between.
 */
#include "game/combat/EnemyHealthManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/game/combat/EnemyFixture.h"

namespace lf::test {
namespace {

using EnemyHealthManagerTest = EnemyFixture;

TEST_F(EnemyHealthManagerTest, HealthIsThePlayersDamageTimesAFactorFromHalfToOneAndAQuarter) {
  struct Case {
    const char* name;
    int playerDamage;
    int lowest;
    int highest;
  };
  // 10 x 1.25 = 12.5 rounds to the even 12; 10 x 0.5 = 5.
  const Case cases[] = {{"damage 0", 0, 0, 0}, {"damage 10", 10, 5, 12}, {"damage 100", 100, 50, 125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Manager();
    AnnounceStats(c.playerDamage, 0);
    TemplateRef templ = EnemyTemplate();
    // Both start outside the 0 to 125 that the cases can give, so the first spawn replaces them.
    int lowest = 1000, highest = -1000;
    for (int i = 0; i < 600; ++i) {
      Enemy e = Spawn(templ);
      lowest = std::min(lowest, e.health->Health());
      highest = std::max(highest, e.health->Health());
      EXPECT_EQ(e.health->GetMaxHealth(), e.health->Health());
      engine.scene().DestroyImmediate(e.root);
    }
    // Equality asks for more than staying in range: the 600 spawns must also reach both ends.
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(highest, c.highest);
    // Empties the scene so that the next case does not run with two managers.
    engine.scene().Load([](Scene&) {});
  }
}

TEST_F(EnemyHealthManagerTest, LabelShowsTheInitialisedHealthFromTheFirstFrame) {
  Manager();
  AnnounceStats(40, 0);
  Enemy e = Spawn(EnemyOptions{.startHealth = 3});
  Step();
  // Damage 40 gives a health from 20 to 50, so it can't be the template's 3 by chance, and the hit
  // of 2 below can't kill.
  EXPECT_NE(e.health->Health(), 3);
  EXPECT_EQ(e.LabelText(), std::to_string(e.health->Health()));
  e.health->TakeDamage(2);
  EXPECT_EQ(e.LabelText(), std::to_string(e.health->GetMaxHealth() - 2));  // at once, not next frame
}

TEST_F(EnemyHealthManagerTest, DamageEqualToTheHealthKillsAndHidesTheLabelInTheSameStep) {
  struct Case {
    const char* name;
    // Added to the current health to get the hit, so the health left is its negative: from 20, an
    // offset of -1 hits for 19 and leaves 1, and 5 hits for 25 and leaves -5.
    int damageBeyondHealth;
    bool dies;
  };
  const Case cases[] = {{"one short", -1, false}, {"exactly to 0", 0, true}, {"past 0", 5, true}};
  Manager();
  AnnounceStats(20, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KillLog kills;
    Enemy e = Spawn();
    Step();
    int start = e.health->Health();
    e.health->TakeDamage(start + c.damageBeyondHealth);
    EXPECT_EQ(e.health->Health(), -c.damageBeyondHealth);
    EXPECT_EQ(e.health->IsDead(), c.dies);
    EXPECT_EQ(e.label->ActiveSelf(), !c.dies);
    EXPECT_EQ(kills.values.size(), c.dies ? 1u : 0u);
  }
}

TEST_F(EnemyHealthManagerTest, PlayerDamage0GivesHealth0SoTheFirstHitOfAnyDamageKills) {
  Manager();
  AnnounceStats(0, 0);
  KillLog kills;
  Enemy e = Spawn(EnemyOptions{.startHealth = 50});
  EXPECT_EQ(e.health->Health(), 0);
  EXPECT_FALSE(e.health->IsDead());  // health 0 alone is no death: a hit is
  e.health->TakeDamage(0);
  EXPECT_TRUE(e.health->IsDead());
  EXPECT_EQ(kills.values.size(), 1u);
}

// Any later damage lowers health further but the death step (bounty, and for a boss the
// road's cut) happens once.
TEST_F(EnemyHealthManagerTest, DamageAfterDeathLowersHealthButNeverDiesAgain) {
  Manager();
  AnnounceStats(10, 0);
  KillLog kills;
  int deaths = 0;
  Enemy e = Spawn();
  // Counts the enemy's own event, while the kill log counts the broadcast that pays the bounty;
  // each must come once.
  Connection counting = e.health->EnemyDeathEvent.Add([&deaths] { ++deaths; });
  int start = e.health->Health();
  e.health->TakeDamage(start);
  e.health->TakeDamage(3);
  e.health->TakeDamage(4);
  EXPECT_EQ(e.health->Health(), -7);
  EXPECT_EQ(e.LabelText(), "-7");
  EXPECT_FALSE(e.label->ActiveSelf());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kills.values.size(), 1u);
}

// A gun's damage comes from a stored level, and the store is a file a player can edit.
TEST_F(EnemyHealthManagerTest, HealthStopsAtTheLowestIntUnderHugeDamage) {
  Manager();
  AnnounceStats(10, 0);
  Enemy e = Spawn();
  e.health->TakeDamage(INT_MAX);
  // One such hit still fits an int: 10 becomes -2147483637. The second would pass the lowest int,
  // so the subtraction has to stop there instead of wrapping round.
  e.health->TakeDamage(INT_MAX);
  EXPECT_EQ(e.health->Health(), INT_MIN);
  EXPECT_TRUE(e.health->IsDead());
}

}  // namespace
}  // namespace lf::test
