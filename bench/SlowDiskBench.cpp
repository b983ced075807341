// The game thread on a slow disk: every SQLite sync made 20 ms longer (SyncDelayVfs), as a
// phone's flash storage takes, with the store in a file and both services' endpoints set to a
// local collector that answers. The shipped game is played headless by the bot of --autoplay for
// 10 minutes of game time (or $LANEFIRE_SLOW_DISK_MINUTES), at the game's step, from a fresh
// store; each frame's wall time and CPU time on the game thread are measured. The frames follow
// each other at once, so the disk is slower still next to the game than it would be; with
// $LANEFIRE_SLOW_DISK_REAL_TIME set each frame takes its 16.7 ms, as on a phone. Then, in the same
// conditions and with the writer kept busy, the game's own report calls and saves are timed one
// by one. Goals: no frame over 16.7 ms that waited (wall time past its CPU time) on the disk; a
// report call or a save at most 50 us on the game thread; and the game thread takes no file
// lock, makes no sync and never sleeps on a lock (counted by the file layer itself).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ShippedGame.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/services/ReportTransport.h"
#include "engine/store/SyncDelayVfs.h"
#include "support/LocalCollector.h"

namespace lf::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr std::chrono::milliseconds kSyncDelay{20};
// A frame whose wall time passes its CPU time by this much waited on something.
constexpr double kWaitedMs = 2.0;
constexpr int kTimedCalls = 600;

int Minutes() {
  const char* text = std::getenv("LANEFIRE_SLOW_DISK_MINUTES");
  return std::clamp(text ? std::atoi(text) : 10, 1, 24 * 60);
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

SessionOptions PlayerOptions(const DataFolder& data, std::FILE* botLines) {
  SessionOptions options;
  options.dataDir = data.path();
  options.seed = 7;
  options.bot = true;
  options.botLines = botLines;
  options.contentFolder = ShippedContentFolder();
  return options;
}

ServiceSettings CollectorSettings(const test::LocalCollector& collector) {
  ServiceSettings settings;
  settings.endpoints = {{"analytics", collector.Url(), "bench"}, {"publisher", collector.Url(), "bench"}};
  settings.options.quitGrace = std::chrono::milliseconds(0);
  return settings;
}

struct FrameFigures {
  int frames = 0;
  int overBudget = 0;
  int overBudgetWaiting = 0;  // of those, the ones that waited
  double worstMs = 0.0;
  double worstCpuMs = 0.0;  // of the worst frame
  double worstWaitMs = 0.0;  // wall past CPU, over every frame after the first
};

FrameFigures PlayFrames(GameSession& session, int frames) {
  const bool realTime = std::getenv("LANEFIRE_SLOW_DISK_REAL_TIME") != nullptr;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDt));
  FrameFigures figures;
  Clock::time_point nextFrame = Clock::now();
  for (int f = 0; f < frames; ++f) {
    if (realTime) std::this_thread::sleep_until(nextFrame);
    nextFrame += step;
    const double cpuBefore = ThreadCpuMs();
    const Clock::time_point start = Clock::now();
    session.Frame(kDt);
    const double wallMs = MicrosSince(start) / 1000.0;
    const double cpuMs = ThreadCpuMs() - cpuBefore;
    ++figures.frames;
    if (f > 0) figures.worstWaitMs = std::max(figures.worstWaitMs, wallMs - cpuMs);
    if (wallMs > figures.worstMs) {
      figures.worstMs = wallMs;
      figures.worstCpuMs = cpuMs;
    }
    if (wallMs <= kFrameBudgetMs) continue;
    ++figures.overBudget;
    figures.overBudgetWaiting += wallMs - cpuMs > kWaitedMs;
  }
  return figures;
}

struct CallFigures {
  double worstSaveUs = 0.0;
  double worstReportUs = 0.0;
};

// One save and one report of each service per frame: far more than the game makes, so that the
// writer is always in the middle of a 20 ms sync when the next one comes.
CallFigures TimeTheCalls(GameSession& session) {
  CallFigures figures;
  for (int i = 0; i < kTimedCalls; ++i) {
    session.Frame(kDt);
    Store::SetInt("SlowDiskBenchSaves", i);
    Clock::time_point start = Clock::now();
    Store::Save();
    figures.worstSaveUs = std::max(figures.worstSaveUs, MicrosSince(start));
    start = Clock::now();
    AnalyticsClient::ProgressionEvent(ProgressionStatus::Complete, "Level_3", "PlayTime_41");
    figures.worstReportUs = std::max(figures.worstReportUs, MicrosSince(start));
    start = Clock::now();
    PublisherClient::Instance()->ReportLevelFinished("level_3", LevelResult::Win, "", "", "runner");
    figures.worstReportUs = std::max(figures.worstReportUs, MicrosSince(start));
  }
  return figures;
}

void BM_BotPlayOnASlowDisk(benchmark::State& state) {
  SyncDelayVfs::Install(kSyncDelay);
  const int frames = Minutes() * 60 * 60;
  std::FILE* botLines = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    test::LocalCollector collector;
    DataFolder data;
    FrameFigures play;
    CallFigures calls;
    SyncDelayVfs::Counts gameThread;
    double finishMs = 0.0;
    uint64_t groups = 0;
    {
      GameSession session(PlayerOptions(data, botLines));
      ReportTransport::Open(data.path(), CollectorSettings(collector));
      session.Load(*ShippedContent().content);
      SyncDelayVfs::Watch(std::this_thread::get_id());
      play = PlayFrames(session, frames);
      calls = TimeTheCalls(session);
      gameThread = SyncDelayVfs::Watched();
      groups = BackgroundWriter::Shared().Groups();
      const Clock::time_point start = Clock::now();
      if (!session.Finish()) state.SkipWithError("the progress could not be saved");
      finishMs = MicrosSince(start) / 1000.0;
      ReportTransport::Close();
    }
    // Said in full even when a goal fails: the counters are not shown then.
    std::fprintf(stderr,
                 "slow disk: %d frames, %d over 16.7 ms (%d of them waiting), the worst %.2f ms (%.2f ms CPU), the "
                 "longest wait %.2f ms; the worst save %.1f us, the worst report call %.1f us; the game thread's "
                 "syncs %llu, locks %llu, lock waits %llu; %llu syncs in all, %llu writer groups\n",
                 play.frames, play.overBudget, play.overBudgetWaiting, play.worstMs, play.worstCpuMs, play.worstWaitMs,
                 calls.worstSaveUs, calls.worstReportUs, static_cast<unsigned long long>(gameThread.syncs),
                 static_cast<unsigned long long>(gameThread.locks), static_cast<unsigned long long>(gameThread.sleeps),
                 static_cast<unsigned long long>(SyncDelayVfs::Syncs()), static_cast<unsigned long long>(groups));
    state.counters["frames"] = play.frames;
    state.counters["framesOver16.7ms"] = play.overBudget;
    state.counters["framesOver16.7msWaiting"] = play.overBudgetWaiting;
    state.counters["worstFrameMs"] = play.worstMs;
    state.counters["worstFrameCpuMs"] = play.worstCpuMs;
    state.counters["worstWaitMs"] = play.worstWaitMs;
    state.counters["worstSaveUs"] = calls.worstSaveUs;
    state.counters["worstReportUs"] = calls.worstReportUs;
    state.counters["gameThreadSyncs"] = double(gameThread.syncs);
    state.counters["gameThreadLocks"] = double(gameThread.locks);
    state.counters["gameThreadLockSleeps"] = double(gameThread.sleeps);
    state.counters["syncs"] = double(SyncDelayVfs::Syncs());
    state.counters["writerGroups"] = double(groups);
    state.counters["reportsArrived"] = double(collector.Arrivals().size());
    state.counters["finishMs"] = finishMs;
    if (play.overBudgetWaiting > 0) state.SkipWithError("a frame over 16.7 ms waited on something");
    if (calls.worstSaveUs > 50.0 || calls.worstReportUs > 50.0)
      state.SkipWithError("a save or a report call took more than 50 us");
    if (gameThread.syncs + gameThread.locks + gameThread.sleeps > 0)
      state.SkipWithError("the game thread touched a database file while playing");
  }
  std::fclose(botLines);
}
BENCHMARK(BM_BotPlayOnASlowDisk)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lf::bench
