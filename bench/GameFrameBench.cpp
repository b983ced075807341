// The shipped game at its busiest, headless on one core: logic and physics of one frame in a
// boss fight. The shipped scene plays section 1 until its level end brings the boss, the boss
// drives in and fires at the player, the speed booster runs, and a wreck's parts (a copy of
// a boss set loose by its death effect) tumble onto the road beside it. Goal: at most 0.8 ms
// a frame.
//
//   BM_BossFightFrame  one frame (engine.Frame without rendering); the counters give the heap
//                      allocations (operator new, and the blocks Bullet's heap took from the
//                      system): in total over the frames that created and removed no object
//                      (goal 0), and per frame over those that did.
//   BM_BossFightDrawn  the same moment drawn in a window (SDL's offscreen driver unless one is
//                      set): draw calls (goal at most 40) and triangles of the frame. With
//                      LANEFIRE_BENCH_SCREENSHOT=file.png the last frame is saved there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ShippedGame.h"
#include "engine/physics/BulletHeap.h"
#include "game/combat/BossEffectController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "support/AllocationCounter.h"
#include "support/Heard.h"

namespace lf::bench {
namespace {

constexpr int kMaxFramesToBoss = 60 * 90;
constexpr int kFramesOfEntry = 60 * 5;  // the boss drives in and turns to the player
constexpr int kMeasuredFrames = 60 * 5;

// Plays until the boss has come and driven in; false if it never came.
bool ReachTheBoss(ShippedGame& game) {
  test::Heard<BossSpawnEvent> spawned;
  for (int f = 0; f < kMaxFramesToBoss && spawned.Count() == 0; ++f) {
    game.DisarmKillZones();
    game.Frame();
  }
  if (spawned.Count() == 0) return false;
  for (int f = 0; f < kFramesOfEntry; ++f) game.Frame();
  return true;
}

void StartTheBooster() {
  auto& e = GameEventsHandler::Get().BoosterSpeedCollectEvent;
  e.Toggle = true;
  EventManager::Broadcast(e);
}

// A copy of a boss beside the road, its death effect thrown without its death: the parts fly
// loose and fall onto the road while the real boss fights on.
bool ThrowAWreck(ShippedGame& game, const std::string& boss) {
  const GameObject* templ = ShippedContent().content->FindTemplate(boss);
  if (!templ) return false;
  GameObject* wreck = game.scene().Instantiate(*templ, nullptr);
  wreck->transform().SetPosition({4.0f, 0.0f, 14.0f});
  auto* effect = wreck->GetComponent<BossEffectController>();
  if (!effect) return false;
  effect->DeathEffect();
  game.scene().Destroy(wreck);
  game.Frame();
  return true;
}

void BM_BossFightFrame(benchmark::State& state) {
  auto game = std::make_unique<ShippedGame>(ShippedGame::Start{1});
  if (!ReachTheBoss(*game)) {
    state.SkipWithError("the boss never came");
    return;
  }
  StartTheBooster();
  if (!ThrowAWreck(*game, "Boss Pickup Truck")) {
    state.SkipWithError("no wreck to throw");
    return;
  }
  size_t steadyFrames = 0, steadyAllocations = 0, spawnFrames = 0, spawnAllocations = 0, spawnMost = 0;
  for (auto _ : state) {
    uint64_t created = Object::CreatedCount();
    uint32_t live = Object::LiveCount();
    uint64_t fromSystem = BulletHeap::SystemAllocations();
    test::AllocationCounter allocations;
    game->Frame();
    size_t count = allocations.Count() + size_t(BulletHeap::SystemAllocations() - fromSystem);
    if (Object::CreatedCount() == created && Object::LiveCount() == live) {
      ++steadyFrames;
      steadyAllocations += count;
    } else {
      ++spawnFrames;
      spawnAllocations += count;
      spawnMost = std::max(spawnMost, count);
    }
  }
  state.counters["colliders"] = double(game->Physics().ColliderCount());
  state.counters["grouped"] = double(game->Physics().GroupedColliderCount());
  state.counters["objects"] = double(Object::LiveCount());
  state.counters["steadyFrames"] = double(steadyFrames);
  state.counters["steadyAllocs"] = double(steadyAllocations);
  state.counters["spawnFrames"] = double(spawnFrames);
  state.counters["spawnAllocsPerFrame"] = spawnFrames ? double(spawnAllocations) / double(spawnFrames) : 0.0;
  state.counters["spawnAllocsMost"] = double(spawnMost);
}
BENCHMARK(BM_BossFightFrame)->Iterations(kMeasuredFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_BossFightDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  {
    ShippedGame game(ShippedGame::Start{1}, true);
    if (!game.Drawing()) {
      state.SkipWithError("no OpenGL context, or the renderer could not start");
    } else if (!ReachTheBoss(game) || !ThrowAWreck(game, "Boss Pickup Truck")) {
      state.SkipWithError("the boss never came");
    } else {
      StartTheBooster();
      int most = 0;
      for (auto _ : state) {
        game.Frame(true);
        most = std::max(most, game.Drawing()->Stats().drawCalls);
      }
      if (const char* shot = std::getenv("LANEFIRE_BENCH_SCREENSHOT")) game.Drawing()->SaveScreenshot(shot);
      const RenderStats& stats = game.Drawing()->Stats();
      state.counters["drawCalls"] = stats.drawCalls;
      state.counters["drawCallsMost"] = most;
      state.counters["worldDrawCalls"] = stats.worldDrawCalls;
      state.counters["uiDrawCalls"] = stats.uiDrawCalls;
      state.counters["triangles"] = stats.triangles;
      state.counters["instances"] = stats.instances;
    }
  }
}
BENCHMARK(BM_BossFightDrawn)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf::bench
