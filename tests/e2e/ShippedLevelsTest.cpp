// The designed levels of the shipped scene: a gentle first level, every enemy kind, pickup and
// zone in use somewhere, and each level harder than the one of the same section a cycle before.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/scene/Connections.h"
#include "game/combat/BallisticEnemyBulletShooter.h"
#include "game/combat/BurstEnemyBulletShooter.h"
#include "game/combat/EnemyBulletShooter.h"
#include "game/combat/EnemyController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/pickups/ArmorDetection.h"
#include "game/pickups/BoosterDetection.h"
#include "game/pickups/KillZone.h"
#include "game/pickups/MagnetDetection.h"
#include "game/pickups/MoneyDetection.h"
#include "game/pickups/WaterDetection.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

// What a level holds, counted over its chunk templates.
struct LevelCount {
  int riflemen = 0, burstGunners = 0, mortars = 0;
  int enemiesInTheMiddleLane = 0;
  float firepower = 0.0f;  // the enemies' damage multipliers summed
  int killZones = 0, water = 0;
  int coins = 0, armor = 0, magnets = 0, boosters = 0;

  int Enemies() const { return riflemen + burstGunners + mortars; }
  int Hazards() const { return killZones + water; }
};

template <class T>
std::vector<T*> All(const GameObject& root) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found, true);
  return found;
}

void CountChunk(const GameObject& chunk, LevelCount& n) {
  for (EnemyController* enemy : All<EnemyController>(chunk)) {
    const EnemyBulletShooter* gun = enemy->enemyShooter.Get();
    if (dynamic_cast<const BallisticEnemyBulletShooter*>(gun))
      ++n.mortars;
    else if (dynamic_cast<const BurstEnemyBulletShooter*>(gun))
      ++n.burstGunners;
    else
      ++n.riflemen;
    if (gun) n.firepower += gun->damageMultiplier;
    if (std::fabs(enemy->transform().LocalPosition().x) < 1.3f) ++n.enemiesInTheMiddleLane;
  }
  n.killZones += static_cast<int>(All<KillZone>(chunk).size());
  n.water += static_cast<int>(All<WaterDetection>(chunk).size());
  n.coins += static_cast<int>(All<MoneyDetection>(chunk).size());
  n.armor += static_cast<int>(All<ArmorDetection>(chunk).size());
  n.magnets += static_cast<int>(All<MagnetDetection>(chunk).size());
  n.boosters += static_cast<int>(All<BoosterDetection>(chunk).size());
}

class ShippedLevelsTest : public ShippedScene {
 protected:
  std::vector<LevelCount> CountLevels() {
    std::vector<LevelCount> counts;
    for (const Level& level : Get<InfiniteChunkPlacer>("Track").levels) {
      LevelCount n;
      for (const TemplateRef& chunk : level.chunks)
        if (const GameObject* templ = chunk.Get()) CountChunk(*templ, n);
      counts.push_back(n);
    }
    return counts;
  }
};

TEST_F(ShippedLevelsTest, AGentleStartThenEveryKindInUseAndEachCycleHarderThanTheLast) {
  Load();
  std::vector<LevelCount> levels = CountLevels();
  ASSERT_GE(levels.size(), 12u) << "four cycles of three sections";

  const LevelCount& first = levels[0];
  EXPECT_GT(first.riflemen, 0) << "the first level shows what an enemy is";
  EXPECT_EQ(first.burstGunners + first.mortars, 0) << "only riflemen in the first level";
  EXPECT_EQ(first.enemiesInTheMiddleLane, 0) << "a newcomer who keeps to the middle is never in a line of fire";
  EXPECT_EQ(first.Hazards(), 0) << "no kill zone or water in the first level";
  EXPECT_EQ(first.magnets, 0);
  EXPECT_GT(first.coins, 0);

  LevelCount total;
  for (const LevelCount& n : levels) {
    total.riflemen += n.riflemen;
    total.burstGunners += n.burstGunners;
    total.mortars += n.mortars;
    total.killZones += n.killZones;
    total.water += n.water;
    total.armor += n.armor;
    total.magnets += n.magnets;
    total.boosters += n.boosters;
  }
  EXPECT_GT(total.burstGunners, 0);
  EXPECT_GT(total.mortars, 0);
  EXPECT_GT(total.killZones, 0);
  EXPECT_GT(total.water, 0);
  EXPECT_GT(total.armor, 0);
  EXPECT_GT(total.magnets, 0);
  EXPECT_GT(total.boosters, 0);

  // A level opens with a breather, so its first enemies never stand at the checkpoint's heels.
  const std::vector<Level>& designed = Get<InfiniteChunkPlacer>("Track").levels;
  for (size_t i = 0; i < designed.size(); ++i) {
    ASSERT_FALSE(designed[i].chunks.empty());
    const GameObject* opening = designed[i].chunks.front().Get();
    ASSERT_NE(opening, nullptr);
    EXPECT_THAT(All<EnemyController>(*opening), IsEmpty()) << "level " << i << " opens with enemies";
  }

  // The same section one cycle later: as many enemies as hard-hitting and as many hazards, or more.
  for (size_t i = 3; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    EXPECT_GE(levels[i].Enemies(), levels[i - 3].Enemies());
    EXPECT_GE(levels[i].firepower, levels[i - 3].firepower);
    EXPECT_GE(levels[i].Hazards(), levels[i - 3].Hazards());
  }
  const LevelCount& last = levels.back();
  EXPECT_GT(last.Enemies(), 3 * first.Enemies()) << "the last level is far harder than the first";
  EXPECT_GT(last.Hazards(), levels[1].Hazards());
  EXPECT_THAT(Problems(), IsEmpty());
}

// The tuning's first target, for a player who only keeps to the middle lane: the gun does the
// rest, and section 0 ends at its checkpoint with the player alive.
TEST_F(ShippedLevelsTest, AFreshPlayerWhoKeepsToTheMiddleClearsTheFirstSection) {
  Store::SetInt(SaveKeys::FirstLaunch, 0);  // the start panel is not what this run is about
  struct Watch {
    int checkpoints = 0, gameOvers = 0, kills = 0;
    void Checkpoint(PlayerCheckpointCrossEvent&) { ++checkpoints; }
    void GameOver(GameOverEvent&) { ++gameOvers; }
    void Killed(EnemyKilledEvent&) { ++kills; }
  } watch;
  Connections watching;
  watching.Add(EventManager::AddListener<PlayerCheckpointCrossEvent, &Watch::Checkpoint>(&watch));
  watching.Add(EventManager::AddListener<GameOverEvent, &Watch::GameOver>(&watch));
  watching.Add(EventManager::AddListener<EnemyKilledEvent, &Watch::Killed>(&watch));
  Load();
  for (int frame = 0; frame < 60 * 60 && watch.checkpoints == 0 && watch.gameOvers == 0; ++frame) Step();
  watching.Clear();
  EXPECT_EQ(watch.gameOvers, 0);
  EXPECT_EQ(watch.checkpoints, 1) << "the first level ends at its checkpoint within a minute";
  EXPECT_GT(watch.kills, 0) << "the gun meets the first enemies";
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
