// The shipped enemies in the shipped scene: scaled to the player when they appear, killed by the
// player's bullets with a bounty and a ragdoll, brought by the road's level chunks and gone
// again without leaving anything behind.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Connections.h"
#include "game/combat/BossAimController.h"
#include "game/combat/BossController.h"
#include "game/combat/BulletController.h"
#include "game/combat/EnemyBulletShooter.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyEffectController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/combat/EnemyHitBox.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/track/Chunk.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

struct Kill {
  ObjectRef hitbox;
  int cost = 0;
};

class ShippedEnemyTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    Time::SetTimeScale(1.0f);
    listening.Add(EventManager::AddListener<EnemyKilledEvent, &ShippedEnemyTest::OnKilled>(this));
    listening.Add(EventManager::AddListener<EnemySpawnedEvent, &ShippedEnemyTest::OnSpawned>(this));
    listening.Add(EventManager::AddListener<BossDeathEvent, &ShippedEnemyTest::OnBossDeath>(this));
    listening.Add(EventManager::AddListener<PlayerTakeDamageEvent, &ShippedEnemyTest::OnPlayerHit>(this));
  }
  void TearDown() override {
    listening.Clear();
    ShippedScene::TearDown();
  }

  void OnKilled(EnemyKilledEvent& e) { kills.push_back({e.Transform, e.Cost}); }
  void OnSpawned(EnemySpawnedEvent& e) { spawned.emplace_back(e.EnemyController); }
  void OnBossDeath(BossDeathEvent&) { ++bossDeaths; }
  void OnPlayerHit(PlayerTakeDamageEvent& e) { playerDamage += e.Damage; }

  InfiniteChunkPlacer& Placer() { return Get<InfiniteChunkPlacer>("Track"); }

  // Runs the road until the level-end gate's trigger, entered by the player, brings a boss.
  GameObject* RunToBoss(const std::vector<std::string>& bosses) {
    for (int frame = 0; frame < 60 * 90; ++frame) {
      Step();
      for (const std::string& name : bosses)
        if (GameObject* boss = engine().scene().Find(name)) return boss;
    }
    return nullptr;
  }

  const std::string& LastLaid() { return Placer().SpawnedChunks().back()->gameObject().Name(); }

  // As the player's gun and health do at their start.
  static void Announce(int damage, int maxArmor) {
    auto& d = GameEventsHandler::Get().PlayerDamageChangeEvent;
    d.Damage = damage;
    EventManager::Broadcast(d);
    auto& a = GameEventsHandler::Get().PlayerMaxArmorChangeEvent;
    a.MaxArmor = maxArmor;
    EventManager::Broadcast(a);
  }

  EnemyController& Place(const std::string& kind, Vec3 at) {
    const GameObject* templ = Content().FindTemplate(kind);
    EXPECT_NE(templ, nullptr) << "no shipped template " << kind;
    assert(templ && "the test names shipped templates");
    GameObject* enemy = engine().scene().Instantiate(*templ, at, LookRotation(Vec3(0, 0, -1)));
    return *enemy->GetComponent<EnemyController>();
  }

  // A player's shot from the player's place, as the player's gun fires it.
  void Shoot(Vec3 toward, int damage) {
    const GameObject* templ = Content().FindTemplate("Player Bullet");
    assert(templ && "the player's bullet ships");
    Vec3 muzzle(toward.x, 1.0f, 1.0f);
    GameObject* shot = engine().scene().Instantiate(*templ, muzzle, LookRotation(toward - muzzle));
    LayerMask enemy = LayerMask::Of(Content().LayerIndex("Enemy"));
    shot->GetComponent<BulletController>()->Initialize(60.0f, 1.0f, damage, enemy | LayerMask::Of(Content().LayerIndex("Obstacle")),
                                                       enemy);
  }

  std::vector<Kill> kills;
  Connections listening;
  int bossDeaths = 0;
  int playerDamage = 0;
  std::vector<Ref<EnemyController>> spawned;
};

const char* const kKinds[] = {"Enemy Rifleman", "Enemy Burst Gunner", "Enemy Mortar"};

TEST_F(ShippedEnemyTest, EachKindIsScaledToThePlayerAndDiesToItsBulletsWithABountyAndARagdoll) {
  Load();
  Step();
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    kills.clear();
    Announce(20, 5);
    EnemyController& enemy = Place(kind, Vec3(0, 0, 14));
    ObjectRef body = &enemy.gameObject();
    EnemyHealthManager& health = *enemy.enemyHealthManager;
    // Health 20 x [0.5, 1.25]; the gun hits as hard as armor 5 asks (2).
    EXPECT_GE(health.GetMaxHealth(), 10);
    EXPECT_LE(health.GetMaxHealth(), 25);
    EXPECT_EQ(enemy.enemyShooter->GetDamage(), 2);
    Step();

    GameObject* hitbox = enemy.enemyHitbox.Get();
    for (int shot = 0; shot < 40 && kills.empty(); ++shot) {
      Shoot(hitbox->transform().Position() + Vec3(0, 0.9f, 0), 3);
      Step(6);
    }
    ASSERT_EQ(kills.size(), 1u) << "the player's shots kill it, once";
    EXPECT_EQ(kills[0].hitbox.Get(), hitbox);
    EXPECT_EQ(kills[0].cost, static_cast<int>(enemy.bountyMultiplier * 2.0f * static_cast<float>(health.GetMaxHealth())));
    EXPECT_GT(kills[0].cost, 0);
    EXPECT_FALSE(hitbox->ActiveInHierarchy());
    EXPECT_FALSE(health.indicatorController->gameObject().ActiveInHierarchy()) << "the label goes with the life";
    Rigidbody& first = *enemy.enemyEffectController->rigidbodies.front();
    EXPECT_FALSE(first.isKinematic);
    Vec3 fallenFrom = first.transform().Position();
    Step(30);
    EXPECT_GT(glm::length(first.transform().Position() - fallenFrom), 0.5f) << "the ragdoll is knocked away";
    Step(static_cast<int>(EnemyController::kBodyStaySeconds / kDt));
    EXPECT_FALSE(body) << "the body is gone five seconds after the death";
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedEnemyTest, TheSceneMakesTheManagerAndThePlayerBeforeTheRoadLaysEnemies) {
  Load();
  std::vector<std::string> order;
  for (size_t i = 0; i < engine().scene().RootCount(); ++i) order.push_back(engine().scene().Root(i)->Name());
  auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_LT(at("Enemies"), at("Track")) << "the enemy manager hears the track's speed";
  EXPECT_LT(at("Player"), at("Track")) << "the player announces its damage and armor before chunks are laid";
  for (const char* start : {"Road/Start 1", "Road/Start 2", "Road/Start 3"})
    EXPECT_EQ(Find(start).GetComponentInChildren<EnemyController>(), nullptr) << start << " holds no enemy";
}

TEST_F(ShippedEnemyTest, TheRoadBringsEnemiesThatShootAreScaledToThePlayerAndGoAgain) {
  StoreSturdyPlayer();
  Load();
  Step();
  Announce(30, 10);
  spawned.clear();
  Step(60 * 60);
  ASSERT_GE(spawned.size(), 6u) << "a minute of road brings enemies";
  int alive = 0;
  for (const Ref<EnemyController>& e : spawned) {
    if (!e) continue;
    ++alive;
    EXPECT_GE(e->enemyHealthManager->GetMaxHealth(), 15);
    EXPECT_LE(e->enemyHealthManager->GetMaxHealth(), 38);
    EXPECT_GE(e->enemyShooter->GetDamage(), 3);
  }
  EXPECT_LT(alive, static_cast<int>(spawned.size())) << "enemies that went by are removed with their chunks";
  EXPECT_GE(playerDamage, 3) << "the enemies shoot, and their bullets hit as hard as armor 10 asks";
  EXPECT_FALSE(kills.empty()) << "the player's gun kills some of them";
  for (const Kill& k : kills) EXPECT_GT(k.cost, 0);
  EXPECT_THAT(Problems(), IsEmpty());
}

// Minutes of game time for the long run: 8 by default, LANEFIRE_LONG_RUN_MINUTES for the hour
// that scripts/long-run asks for (too slow for every build).
int LongRunMinutes() {
  const char* minutes = std::getenv("LANEFIRE_LONG_RUN_MINUTES");
  int value = minutes ? std::atoi(minutes) : 0;
  return value >= 4 ? value : 8;
}

// The process's resident memory in pages (Linux), 0 where it cannot be read.
size_t ResidentPages() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident;
}

// A long run in which every enemy is shot down as it comes near: ragdolls, effects and bodies
// go again, so the number of components and the resident memory stay flat from one stretch to
// the next.
TEST_F(ShippedEnemyTest, ALongRunOfKillsKeepsTheObjectCountAndMemoryFlat) {
  Load();
  KeepPlayerOutOfZones();
  ShieldPlayerFromFire();
  Step();
  Announce(10, 0);
  const int minutes = LongRunMinutes();
  std::vector<size_t> peaks;
  std::vector<size_t> resident;
  for (int minute = 0; minute < minutes; ++minute) {
    size_t peak = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      for (const Ref<EnemyController>& e : spawned) {
        if (!e || !e->enemyHitbox.Get() || !e->enemyHitbox->ActiveInHierarchy()) continue;
        if (e->enemyHitbox->transform().Position().z < 25.0f) e->enemyHitbox->GetComponent<EnemyHitBox>()->TakeDamage(1000);
      }
      std::erase_if(spawned, [](const Ref<EnemyController>& e) { return !e; });
      Step();
      peak = std::max(peak, engine().scene().Components().size());
    }
    peaks.push_back(peak);
    resident.push_back(ResidentPages());
    std::printf("minute %d: at most %zu components, %zu resident pages, %zu kills\n", minute + 1, peak, resident.back(),
                kills.size());
  }
  EXPECT_GE(kills.size(), static_cast<size_t>(minutes) * 2);
  for (size_t m = 2; m < peaks.size(); ++m) {
    EXPECT_LE(peaks[m], peaks[1] * 5 / 4) << "minute " << m + 1;
    EXPECT_LE(resident[m], resident[1] * 5 / 4) << "minute " << m + 1;
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

// The whole boss fight as the player meets it: the level-end chunk of section 1 brings the mini
// boss, that of section 2 one of the big bosses; it drives in to its place, keeps its gun on the
// player, falls to the player's own gun, and the road closes the section.
TEST_F(ShippedEnemyTest, TheLevelEndBringsTheSectionsBossWhichDrivesInAimsDiesAndClosesTheSection) {
  struct Case {
    int section;
    std::vector<std::string> bosses;
  };
  const Case cases[] = {{1, {"Boss Tank"}}, {2, {"Boss Pickup Truck", "Boss Mortar Carrier"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("section " + std::to_string(c.section));
    engine().scene().Unload();
    Store::UseMemory();
    StoreSturdyPlayer();
    Store::SetInt(SaveKeys::SectionNumber, c.section);  // the overlay reads it back on creation
    kills.clear();
    bossDeaths = 0;
    Load();
    GameObject* boss = RunToBoss(c.bosses);
    ASSERT_NE(boss, nullptr) << "the level's end brings a boss of the section within a minute and a half";
    EXPECT_TRUE(Placer().OnlyStraight()) << "the road lays only straight chunks while the boss fights";

    Step(250);
    EXPECT_EQ(boss->transform().Position(), boss->GetComponent<BossController>()->endPos);
    auto* aim = boss->GetComponent<BossAimController>();
    Vec3 toPlayer = Find("Player").transform().Position() - aim->towerTransform->transform().Position();
    toPlayer.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), aim->towerTransform->transform().Forward()), 0.95f)
        << "the turret is turned to the player";

    ObjectRef hitbox = boss->GetComponent<EnemyController>()->enemyHitbox;
    for (int frame = 0; frame < 60 * 60 && bossDeaths == 0; ++frame) Step();
    ASSERT_EQ(bossDeaths, 1) << "the player's gun brings the boss down within a minute";
    ASSERT_FALSE(kills.empty());
    EXPECT_EQ(kills.back().hitbox.Get(), hitbox.Get());
    EXPECT_GT(kills.back().cost, 0) << "a boss pays a bounty";
    EXPECT_TRUE(engine().scene().Find("Road Plane/Ground/Explosion")) << "the boss goes up in an explosion on the road";

    // The road closes the section: the level's checkpoint is the next chunk laid.
    EXPECT_FALSE(Placer().OnlyStraight());
    const Chunk* before = Placer().SpawnedChunks().back().Get();
    for (int frame = 0; frame < 60 * 5 && Placer().SpawnedChunks().back().Get() == before; ++frame) Step();
    EXPECT_EQ(LastLaid(), "Chunk Checkpoint");
    EXPECT_EQ(Store::GetInt(SaveKeys::Level, 0), 1);
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
