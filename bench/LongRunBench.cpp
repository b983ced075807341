// Memory over a long run: the shipped game played headless for 30 minutes of game time (or
// $LANEFIRE_LONG_RUN_MINUTES) by a simple bot. Every enemy is shot down as it comes near, a
// boss falls ten seconds after it came, enemies' shots pass the player, and the road's kill
// zones are switched off, so the run goes on level after level through bosses, ragdolls and
// wrecks. Each minute prints the most objects alive and the resident memory. Goals: resident
// memory within 5 % of its value after minute 1, and the objects' peaks flat (within 5 % of
// the highest of the first five minutes). Run it with bench/memory-run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "ShippedGame.h"
#include "game/combat/DamageReceivers.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyHitBox.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf::bench {
namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr float kShootWithin = 25.0f;  // world z ahead of the player
constexpr int kBossFrames = 60 * 10;   // how long a boss lasts

int Minutes() {
  const char* text = std::getenv("LANEFIRE_LONG_RUN_MINUTES");
  int minutes = text ? std::atoi(text) : 30;
  return std::clamp(minutes, 2, 24 * 60);
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The bot: remembers what the road and the level end bring, and shoots it down.
class Bot {
 public:
  Bot() {
    EventManager::AddListener<EnemySpawnedEvent>(this, &Bot::OnSpawned);
    EventManager::AddListener<BossSpawnEvent>(this, &Bot::OnBoss);
    EventManager::AddListener<GameOverEvent>(this, &Bot::OnGameOver);
  }
  ~Bot() {
    EventManager::RemoveListener<EnemySpawnedEvent>(this, &Bot::OnSpawned);
    EventManager::RemoveListener<BossSpawnEvent>(this, &Bot::OnBoss);
    EventManager::RemoveListener<GameOverEvent>(this, &Bot::OnGameOver);
  }
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  void OnGameOver(GameOverEvent&) { gameOver = true; }
  void OnSpawned(EnemySpawnedEvent& e) { enemies_.emplace_back(e.EnemyController); }
  void OnBoss(BossSpawnEvent&) {
    bossCountdown_ = kBossFrames;
    ++bosses;
  }

  // Enemies' shots fly through the player (a magnet's price leaves it one hit from the end).
  static void ShieldThePlayer(ShippedGame& game, int layer) {
    if (GameObject* hitbox = game.scene().Find("Player/Hitbox")) hitbox->SetLayer(layer);
  }

  // Before each frame.
  void Act(ShippedGame& game) {
    game.DisarmKillZones();
    for (const Ref<EnemyController>& e : enemies_) {
      if (!e || !e->enemyHitbox.Get() || !e->enemyHitbox->ActiveInHierarchy()) continue;
      if (e->enemyHitbox->transform().Position().z < kShootWithin)
        if (auto* hitbox = e->enemyHitbox->GetComponent<EnemyHitBox>()) {
          hitbox->TakeDamage(1000);
          ++kills;
        }
    }
    std::erase_if(enemies_, [](const Ref<EnemyController>& e) { return !e; });
    if (bossCountdown_ > 0 && --bossCountdown_ == 0) KillTheBoss(game);
  }

 private:
  static void KillTheBoss(ShippedGame& game) {
    for (const char* name : {"Boss Tank", "Boss Pickup Truck", "Boss Mortar Carrier"})
      if (GameObject* boss = game.scene().Find(name))
        if (GameObject* hitbox = boss->Find("Hitbox")) DealDamage(*hitbox, 1 << 24);
  }

  std::vector<Ref<EnemyController>> enemies_;
  int bossCountdown_ = 0;

 public:
  int kills = 0;
  int bosses = 0;
  bool gameOver = false;
};

int LevelIndex(ShippedGame& game) {
  GameObject* track = game.scene().Find("Track");
  auto* placer = track ? track->GetComponent<InfiniteChunkPlacer>() : nullptr;
  return placer ? placer->LevelIndex() : -1;
}

void BM_LongRun(benchmark::State& state) {
  const int minutes = Minutes();
  std::vector<size_t> peaks, resident;
  bool gameOver = false;
  for (auto _ : state) {
    ShippedGame game;
    Bot bot;
    Bot::ShieldThePlayer(game, ShippedContent().content->LayerIndex("Default"));
    for (int minute = 0; minute < minutes; ++minute) {
      size_t peak = 0;
      for (int frame = 0; frame < kFramesPerMinute; ++frame) {
        bot.Act(game);
        game.Frame();
        peak = std::max(peak, size_t(Object::LiveCount()));
      }
      peaks.push_back(peak);
      resident.push_back(ResidentBytes());
      std::fprintf(stderr, "minute %d: at most %zu objects, %.1f MiB resident; %d kills, %d bosses, level %d%s\n",
                   minute + 1, peak, double(resident.back()) / (1024.0 * 1024.0), bot.kills, bot.bosses,
                   LevelIndex(game), bot.gameOver ? ", game over" : "");
    }
    gameOver = bot.gameOver;
  }
  size_t firstPeaks = *std::max_element(peaks.begin(), peaks.begin() + std::min<size_t>(5, peaks.size()));
  double worstResident = 0.0, worstPeak = 0.0;
  for (size_t m = 1; m < peaks.size(); ++m) {
    worstResident = std::max(worstResident, double(resident[m]) / double(resident[0]) - 1.0);
    worstPeak = std::max(worstPeak, double(peaks[m]) / double(firstPeaks) - 1.0);
  }
  state.counters["minutes"] = minutes;
  state.counters["residentMiB@1"] = double(resident[0]) / (1024.0 * 1024.0);
  state.counters["residentGrowth%"] = 100.0 * worstResident;
  state.counters["objectPeakGrowth%"] = 100.0 * worstPeak;
  if (gameOver) state.SkipWithError("the run ended in a game over");
  if (worstResident > 0.05) state.SkipWithError("resident memory grew more than 5 % past minute 1");
  if (worstPeak > 0.05) state.SkipWithError("the objects' peak grew more than 5 %");
}
BENCHMARK(BM_LongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lf::bench
