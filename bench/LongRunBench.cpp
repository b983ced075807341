// Memory over a long run: the shipped game played headless by the bot of `--autoplay` for 30
// minutes of game time (or $LANEFIRE_LONG_RUN_MINUTES), from a fresh store, as a player
// would: through the start screen, levels, bosses, game overs and restarts. Each minute prints
// the most objects alive and the resident memory. Goals: resident memory within 5 % of its
// value after minute 1, and the objects' peaks flat (within 5 % of the highest of the first
// five minutes). Run it with bench/memory-run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "ShippedGame.h"
#include "app/Autoplayer.h"

namespace lf::bench {
namespace {

constexpr int kFramesPerMinute = 60 * 60;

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

void BM_LongRun(benchmark::State& state) {
  const int minutes = Minutes();
  std::vector<size_t> peaks, resident;
  for (auto _ : state) {
    ShippedGame game(ShippedGame::Start{0, false, false});
    Autoplayer bot(game.input(), game.ui(), stderr, Autoplayer::Start{});
    uint64_t frame = 0;
    for (int minute = 0; minute < minutes; ++minute) {
      size_t peak = 0;
      for (int f = 0; f < kFramesPerMinute; ++f) {
        bot.BeforeFrame(game.scene(), ++frame);
        game.Frame();
        peak = std::max(peak, size_t(Object::LiveCount()));
      }
      peaks.push_back(peak);
      resident.push_back(ResidentBytes());
      std::fprintf(stderr, "minute %d: at most %zu objects, %.1f MiB resident; level %d, %d kills, %d bosses, %d game overs\n",
                   minute + 1, peak, double(resident.back()) / (1024.0 * 1024.0), bot.Level(), bot.Kills(),
                   bot.BossKills(), bot.GameOvers());
    }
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
  if (worstResident > 0.05) state.SkipWithError("resident memory grew more than 5 % past minute 1");
  if (worstPeak > 0.05) state.SkipWithError("the objects' peak grew more than 5 %");
}
BENCHMARK(BM_LongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lf::bench
