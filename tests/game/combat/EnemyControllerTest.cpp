#include "game/combat/EnemyController.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "tests/game/combat/EnemyFixture.h"

namespace lf::test {
namespace {

using EnemyControllerTest = EnemyFixture;

TEST_F(EnemyControllerTest, IsInitialisedInsideItsOwnAnnouncement) {
  Manager();
  AnnounceStats(10, 5);
  struct Seen {
    int maxHealth = -1;
    int gunDamage = -1;
    bool started = true;
  } seen;
  // Subscribed after the manager: runs in the same broadcast, right after the initialisation.
  struct Watcher {
    Seen* out;
    void On(EnemySpawnedEvent& e) {
      EnemyController* c = e.EnemyController.Get();
      out->maxHealth = c->enemyHealthManager->GetMaxHealth();
      out->gunDamage = c->enemyShooter->GetDamage();
      out->started = c->enemyHealthManager->IsStarted();
    }
  } watcher{&seen};
  Connection watching = EventManager::AddListener<EnemySpawnedEvent, &Watcher::On>(&watcher);
  Enemy e = Spawn(EnemyOptions{.startHealth = 99, .gunDamage = 9});
  watching.Disconnect();

  EXPECT_GE(seen.maxHealth, 5);
  EXPECT_LE(seen.maxHealth, 12);
  EXPECT_EQ(seen.gunDamage, 2);  // armor 5: 5 / 5 + 1
  EXPECT_FALSE(seen.started);
  EXPECT_EQ(GameEventsHandler::Get().EnemySpawnedEvent.EnemyController.Get(), e.controller);
}

TEST_F(EnemyControllerTest, DeathStopsTheGunPlaysTheEffectHidesTheHitboxAndPaysOnce) {
  Manager();
  AnnounceStats(10, 5);
  KillLog kills;
  Enemy e = Spawn(EnemyOptions{.bountyMultiplier = 2.0f});
  e.gun->SetActive(true);
  Step();
  struct AtBroadcast {
    bool gunActive = true;
    bool hitboxActive = true;
    bool boneKinematic = true;
  } at;
  struct Watcher {
    Enemy* e;
    AtBroadcast* out;
    void On(EnemyKilledEvent&) {
      out->gunActive = e->gun->IsActive();
      out->hitboxActive = e->hitbox->ActiveSelf();
      out->boneKinematic = e->bone->isKinematic;
    }
  } watcher{&e, &at};
  Connection watching = EventManager::AddListener<EnemyKilledEvent, &Watcher::On>(&watcher);
  e.health->TakeDamage(e.health->Health());
  watching.Disconnect();

  EXPECT_FALSE(at.gunActive);
  EXPECT_FALSE(at.hitboxActive);
  EXPECT_FALSE(at.boneKinematic);
  EXPECT_TRUE(e.bone->useGravity);
  ASSERT_EQ(kills.values.size(), 1u);
  EXPECT_EQ(kills.values[0].hitbox.Get(), e.hitbox);
  EXPECT_EQ(kills.values[0].cost, 2 * 2 * e.health->GetMaxHealth());
}

TEST_F(EnemyControllerTest, BountyIsMultiplierTimesGunDamageTimesMaximumHealthTruncated) {
  struct Case {
    const char* name;
    float bountyMultiplier;
    int maxArmor;
    int playerDamage;
    bool expectZero;
  };
  const Case cases[] = {
      {"multiplier 0", 0.0f, 5, 10, true},
      {"player damage 0", 3.0f, 5, 0, true},
      {"armor 4: gun damage 1", 1.0f, 4, 10, false},
      {"a fraction truncates", 0.7f, 10, 10, false},
  };
  Manager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnnounceStats(c.playerDamage, c.maxArmor);
    KillLog kills;
    Enemy e = Spawn(EnemyOptions{.bountyMultiplier = c.bountyMultiplier});
    int maxHealth = e.health->GetMaxHealth();
    e.health->TakeDamage(maxHealth);
    ASSERT_EQ(kills.values.size(), 1u);
    float exact = c.bountyMultiplier * static_cast<float>(e.gun->GetDamage()) * static_cast<float>(maxHealth);
    EXPECT_EQ(kills.values[0].cost, static_cast<int>(exact));
    if (c.expectZero) {
      EXPECT_EQ(kills.values[0].cost, 0);
    }
  }
}

// The player's damage and armor come from stored levels, and the store is a file a player can edit.
TEST_F(EnemyControllerTest, BountyBeyondIntRangeStopsAtTheLargestInt) {
  Manager();
  AnnounceStats(INT_MAX, INT_MAX);
  KillLog kills;
  Enemy e = Spawn(EnemyOptions{.bountyMultiplier = 1.0f});
  e.health->TakeDamage(e.health->GetMaxHealth());
  ASSERT_EQ(kills.values.size(), 1u);
  EXPECT_EQ(kills.values[0].cost, INT_MAX);
}

TEST_F(EnemyControllerTest, BountyIsComputedInSinglePrecision) {
  // 0.9 x 3 x 10 is 27 in decimals; in single precision 0.9 is a little less, the product
  // 26.99999, and the truncation gives 26.
  Manager();
  AnnounceStats(10, 10);
  KillLog kills;
  Enemy e;
  for (int tries = 0; tries < 200; ++tries) {
    e = Spawn(EnemyOptions{.bountyMultiplier = 0.9f});
    if (e.health->GetMaxHealth() == 10) break;
  }
  ASSERT_EQ(e.health->GetMaxHealth(), 10);
  ASSERT_EQ(e.gun->GetDamage(), 3);
  e.health->TakeDamage(10);
  ASSERT_EQ(kills.values.size(), 1u);
  EXPECT_EQ(kills.values[0].cost, 26);
}

// An explosion passes its damage to each shape it reaches: a second shape of the enemy that
// just died must not pay the bounty again.
TEST_F(EnemyControllerTest, ExplosionOverTwoShapesOfOneEnemyKillsItOnce) {
  struct Case {
    const char* name;
    int playerDamage;  // health 0 dies at the first shape; 10 (5 to 12) by the second at the latest
  };
  const Case cases[] = {{"dies at the first shape", 0}, {"dies at the second shape or the first", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    Manager();
    AnnounceStats(c.playerDamage, 0);
    KillLog kills;
    int deaths = 0;
    Enemy e = Spawn(EnemyOptions{.twoShapes = true}, Vec3(0, 0, 3));
    Connection counting = e.health->EnemyDeathEvent.Add([&deaths] { ++deaths; });
    int start = e.health->Health();
    Step();
    TemplateRef templ = BulletTemplate<ExplosiveBulletController>();
    Fire<ExplosiveBulletController>(templ, Vec3(0, 1, 0), Vec3(0, 0, 1));
    Step(3);
    EXPECT_FALSE(BulletAlive());
    EXPECT_EQ(e.health->Health(), start - 2 * kDamage);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kills.values.size(), 1u);
  }
}

TEST_F(EnemyControllerTest, BodyIsRemovedAfterFiveSecondsOfGameTime) {
  Manager();
  AnnounceStats(10, 0);
  Enemy e = Spawn();
  // A reference that turns false once the object is destroyed; the raw pointer in e.root could not
  // tell.
  ObjectRef enemy(e.root);
  Step();
  e.health->TakeDamage(100);
  // Frames of 0.25 s add up to 5 exactly; a paused stretch counts for nothing.
  Time::SetTimeScale(0.0f);
  // Ten seconds of frames at time scale 0, twice the delay, so a timer on unscaled time would
  // remove the body here.
  for (int i = 0; i < 40; ++i) engine.Frame(0.25f);
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 19; ++i) engine.Frame(0.25f);
  EXPECT_TRUE(enemy) << "4.75 s after the death";
  engine.Frame(0.25f);
  EXPECT_FALSE(enemy) << "5 s after the death";
}

// Without a manager nothing listens to the death: the label goes at 0, the body stays, no pay.
TEST_F(EnemyControllerTest, EnemyCreatedBeforeTheManagerKeepsItsDesignerValuesAndNeverDies) {
  KillLog kills;
  Enemy e = Spawn(EnemyOptions{.startHealth = 3, .gunDamage = 4});
  ObjectRef enemy(e.root);
  Manager();
  AnnounceStats(50, 20);
  Step();
  EXPECT_EQ(e.health->Health(), 3);
  EXPECT_EQ(e.LabelText(), "3");
  EXPECT_EQ(e.gun->GetDamage(), 4);
  e.health->TakeDamage(3);
  EXPECT_FALSE(e.label->ActiveSelf());
  EXPECT_TRUE(e.hitbox->ActiveSelf());
  Step(100);
  EXPECT_TRUE(enemy);
  EXPECT_TRUE(kills.values.empty());
}

}  // namespace
}  // namespace lf::test
