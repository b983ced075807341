#include "game/combat/BossHealthManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "game/core/EventManager.h"
#include "tests/game/combat/GunFixture.h"

namespace lf::test {
namespace {

class BossHealthManagerTest : public GunFixture {
 protected:
  struct Boss {
    GameObject* root;
    BossHealthManager* health;
    GameObject* label;
  };
  // The health settings go on the template, since the instance has its health as soon as
  // Instantiate returns. The label is the second child of what EnemyWith builds.
  Boss SpawnBoss(int healthOffset, int healthAddition) {
    TemplateRef templ = EnemyWith<BossHealthManager, EnemyBulletShooter>("Boss");
    auto* health = templ->GetComponent<BossHealthManager>();
    health->healthOffset = healthOffset;
    health->healthAddition = healthAddition;
    GameObject* boss = engine.scene().Instantiate(*templ, Vec3(0.0f), kIdentity);
    return {boss, boss->GetComponent<BossHealthManager>(), boss->Child(1)};
  }
};

TEST_F(BossHealthManagerTest, HealthIsAWholeMultipleOfThePlayersDamage) {
  struct Case {
    const char* name;
    int playerDamage, healthOffset, healthAddition;
    std::set<int> healths;  // every value a boss may get, each one seen
  };
  const Case cases[] = {
      {"no random part", 7, 0, 10, {70}},
      {"no player damage", 0, 2, 10, {0}},
      {"offset 2 around 10", 3, 2, 10, {24, 27, 30, 33}},  // 8 to 11 times, never 12
      // The player's damage comes from a stored level, and the store is a file a player can edit.
      {"beyond int range it stops at the largest", INT_MAX / 4, 0, 10, {INT_MAX}},
  };
  Manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnounceStats(c.playerDamage, 0);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      Boss boss = SpawnBoss(c.healthOffset, c.healthAddition);
      EXPECT_EQ(boss.health->GetMaxHealth(), boss.health->Health());
      seen.insert(boss.health->Health());
      engine.scene().Destroy(boss.root);
    }
    EXPECT_EQ(seen, c.healths);
    Step();
  }
}

// Records, at BossDeathEvent, what the base death step has done by then.
struct DeathWitness {
  DeathWitness(const KillLog& kills, GameObject* label)
      : kills(kills), label(label), listening(EventManager::AddListener<BossDeathEvent>(this, &DeathWitness::On)) {}
  void On(BossDeathEvent&) {
    ++deaths;
    killsBefore = kills.values.size();
    labelShownBefore = label->ActiveSelf();
  }
  const KillLog& kills;
  GameObject* label;
  Connection listening;
  int deaths = 0;
  size_t killsBefore = 0;
  bool labelShownBefore = true;
};

TEST_F(BossHealthManagerTest, BossDeathEventFollowsTheWholeDeathStepOnce) {
  Manager();
  AnnounceStats(/*damage=*/5, /*maxArmor=*/0);
  Boss boss = SpawnBoss(0, 4);  // health 20
  Step();
  KillLog kills;
  DeathWitness witness(kills, boss.label);
  boss.health->TakeDamage(19);
  EXPECT_EQ(witness.deaths, 0);
  boss.health->TakeDamage(1);
  EXPECT_EQ(witness.deaths, 1);
  EXPECT_EQ(witness.killsBefore, 1u);
  EXPECT_FALSE(witness.labelShownBefore);
  // Later hits on the wreck (a second shape in one explosion) end no second section.
  boss.health->TakeDamage(5);
  boss.health->TakeDamage(5);
  EXPECT_EQ(witness.deaths, 1);
  EXPECT_EQ(kills.values.size(), 1u);
}

}  // namespace
}  // namespace lf::test
