/*
 * Ends levels by broadcasting the finish event and looks at which boss the spawner puts into the
 * scene. The section number selects the mini boss, one of two big bosses, or an error, so it is
 * set before each broadcast. The spawner answers inside the broadcast, which lets the tests count
 * bosses and inspect them before their first frame.
 */
#include "game/combat/EnemySpawner.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/VarSaver.h"
#include "support/LogCapture.h"
#include "tests/game/combat/BossFixture.h"

namespace lf::test {
namespace {

// A height other than 0, so that the boss's drop to the ground shows in its position.
constexpr Vec3 kSpawnerAt{0.0f, 2.0f, 60.0f};

class EnemySpawnerTest : public BossFixture {
 protected:
  void SetUp() override {
    BossFixture::SetUp();
    mini = BossTemplate("Mini Boss");
    bigA = BossTemplate("Big Boss A");
    bigB = BossTemplate("Big Boss B");
    player = Player();
    GameObject* o = engine.scene().CreateObject("Spawner");
    o->transform().SetPosition(kSpawnerAt);
    spawner = o->AddComponent<EnemySpawner>();
    spawner->miniBossPrefab = mini;
    spawner->bossPrefabs = {bigA, bigB};
    spawner->playerTransform = player;
  }

  void FinishLevel() { EventManager::Broadcast(GameEventsHandler::Get().PlayerFinishLevelEvent); }

  // Boss roots standing in the scene, by name.
  std::map<std::string, int> Bosses() {
    std::map<std::string, int> found;
    for (size_t i = 0; i < engine.scene().RootCount(); ++i) {
      GameObject* root = engine.scene().Root(i);
      // The aim component tells bosses from the player, the spawner and other roots; one already
      // marked for destruction no longer counts.
      if (root->GetComponent<BossAimController>() && !root->IsDestroyPending()) ++found[root->Name()];
    }
    return found;
  }

  TemplateRef mini, bigA, bigB;
  GameObject* player = nullptr;
  EnemySpawner* spawner = nullptr;
};

TEST_F(EnemySpawnerTest, SectionOneBringsTheMiniBossFacingThePlayerWithItsTarget) {
  VarSaver::SectionNumber = 1;
  Heard<BossSpawnEvent> spawned;
  FinishLevel();
  EXPECT_EQ(spawned.Count(), 1u);
  ASSERT_EQ(Bosses(), (std::map<std::string, int>{{"Mini Boss", 1}}));
  GameObject* boss = engine.scene().Find("Mini Boss");
  // At the spawner, at once dropped to height 0 by its entry; looking along world back.
  EXPECT_EQ(boss->transform().Position(), Vec3(kSpawnerAt.x, 0.0f, kSpawnerAt.z));
  EXPECT_NEAR(glm::distance(boss->transform().Forward(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
  // The target is there before the boss's first frame.
  auto* aim = boss->GetComponent<BossAimController>();
  EXPECT_FALSE(aim->IsStarted());
  EXPECT_EQ(aim->target.Get(), player);
}

TEST_F(EnemySpawnerTest, SectionTwoBringsEachBigBossAsOften) {
  VarSaver::SectionNumber = 2;
  Heard<BossSpawnEvent> spawned;
  constexpr int kSpawns = 400;
  // No frame runs between the broadcasts, so all 400 bosses are still standing when they are
  // counted.
  for (int i = 0; i < kSpawns; ++i) FinishLevel();
  EXPECT_EQ(spawned.Count(), static_cast<size_t>(kSpawns));
  std::map<std::string, int> bosses = Bosses();
  EXPECT_EQ(bosses.count("Mini Boss"), 0u);
  // Binomial(400, 0.5) has a standard deviation of 10.
  EXPECT_NEAR(bosses["Big Boss A"], kSpawns / 2, 40);
  EXPECT_NEAR(bosses["Big Boss B"], kSpawns / 2, 40);
  // Together they must account for every spawn, so none was lost or went to another boss.
  EXPECT_EQ(bosses["Big Boss A"] + bosses["Big Boss B"], kSpawns);
}

TEST_F(EnemySpawnerTest, LevelEndOutsideSectionsOneAndTwoIsAnErrorAndTheRunGoesOn) {
  // 0 and 3 are the nearest values on either side of the valid sections.
  for (int section : {0, 3, -1}) {
    SCOPED_TRACE(section);
    VarSaver::SectionNumber = section;
    LogCapture log;
    Heard<BossSpawnEvent> spawned;
    FinishLevel();
    // Comparing the whole list also proves that the error is logged only once per level end.
    EXPECT_EQ(log.Messages(Log::Level::Error), std::vector<std::string>{EnemySpawner::kNoBossMessage});
    EXPECT_EQ(spawned.Count(), 0u);
    EXPECT_TRUE(Bosses().empty());
    Step();
    EXPECT_TRUE(spawner->IsActiveAndEnabled());
  }
  // The spawner still answers the next level end.
  VarSaver::SectionNumber = 1;
  FinishLevel();
  EXPECT_EQ(Bosses().size(), 1u);
}

TEST_F(EnemySpawnerTest, NoLongerAnswersOnceDestroyed) {
  VarSaver::SectionNumber = 1;
  engine.scene().Destroy(&spawner->gameObject());
  // Destroy() only marks the object; the step carries it out, and the broadcast must come after
  // that.
  Step();
  FinishLevel();
  EXPECT_TRUE(Bosses().empty());
}

}  // namespace
}  // namespace lf::test
