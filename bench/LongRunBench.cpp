// Memory over a long run: the shipped game played headless by the bot of `--autoplay` for 30
// minutes of game time (or $LANEFIRE_LONG_RUN_MINUTES), from a fresh store, as a player
// would: through the start screen, levels, bosses, game overs and restarts. Each minute prints
// the most objects alive, the objects alive outside the scene and the resident memory. Goals:
// resident memory within 5 % of its value after minute 1, and a flat object count: the objects
// alive but in no scene tree (the content's templates, and whatever was lost on the way) stay
// within 5 % of minute 1's. The scene itself grows with the levels (harder levels bring more
// enemies), so its peaks are only reported. Run it with bench/memory-run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "ShippedGame.h"
#include "app/bot/Autoplayer.h"

namespace lf::bench {
namespace {

constexpr int kFramesPerMinute = 60 * 60;

int Minutes() {
  const char* text = std::getenv("LANEFIRE_LONG_RUN_MINUTES");
  int minutes = text ? std::atoi(text) : 30;
  return std::clamp(minutes, 2, 24 * 60);
}

size_t CountTree(const GameObject& object) {
  size_t count = 1 + object.ComponentCount();
  for (size_t i = 0; i < object.ChildCount(); ++i) count += CountTree(*object.Child(i));
  return count;
}

// Objects alive that no tree of the scene holds.
size_t ObjectsOutsideTheScene(const Scene& scene) {
  size_t inScene = 0;
  for (size_t i = 0; i < scene.RootCount(); ++i) inScene += CountTree(*scene.Root(i));
  return size_t(Object::LiveCount()) - inScene;
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t total = 0, resident = 0;
  statm >> total >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void BM_LongRun(benchmark::State& state) {
  const int minutes = Minutes();
  std::vector<size_t> peaks, outside, resident;
  for (auto _ : state) {
    ShippedGame game(ShippedGame::Start{0, false, false});
    Autoplayer& bot = game.session().StartBot(stderr, Autoplayer::Start{});
    for (int minute = 0; minute < minutes; ++minute) {
      size_t peak = 0;
      for (int f = 0; f < kFramesPerMinute; ++f) {
        game.Frame();
        peak = std::max(peak, size_t(Object::LiveCount()));
      }
      peaks.push_back(peak);
      outside.push_back(ObjectsOutsideTheScene(game.scene()));
      resident.push_back(ResidentBytes());
      std::fprintf(stderr,
                   "minute %d: at most %zu objects, %zu outside the scene, %.1f MiB resident; level %d, %d kills, "
                   "%d bosses, %d game overs\n",
                   minute + 1, peak, outside.back(), double(resident.back()) / (1024.0 * 1024.0), bot.Level(),
                   bot.Kills(), bot.BossKills(), bot.GameOvers());
    }
  }
  double worstResident = 0.0, worstOutside = 0.0;
  for (size_t m = 1; m < resident.size(); ++m) {
    worstResident = std::max(worstResident, double(resident[m]) / double(resident[0]) - 1.0);
    worstOutside = std::max(worstOutside, double(outside[m]) / double(outside[0]) - 1.0);
  }
  state.counters["minutes"] = minutes;
  state.counters["residentMiB@1"] = double(resident[0]) / (1024.0 * 1024.0);
  state.counters["residentGrowth%"] = 100.0 * worstResident;
  state.counters["outside@1"] = double(outside[0]);
  state.counters["outsideGrowth%"] = 100.0 * worstOutside;
  state.counters["peakObjects"] = double(*std::max_element(peaks.begin(), peaks.end()));
  if (worstResident > 0.05) state.SkipWithError("resident memory grew more than 5 % past minute 1");
  if (worstOutside > 0.05) state.SkipWithError("objects outside the scene grew more than 5 % past minute 1");
}
BENCHMARK(BM_LongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lf::bench
