// The game thread on a slow disk: every SQLite sync made 20 ms longer (SyncDelayVfs), as a
// phone's flash storage takes, with the store in a file and both services' endpoints set to a
// local collector that answers. The shipped game is played headless by the bot of --autoplay for
// 10 minutes of game time (or $LANEFIRE_SLOW_DISK_MINUTES), at the game's step, from a fresh
// store; each frame's wall time on the game thread is measured, with the thread's CPU time and
// its context switches: a voluntary one means it blocked (a lock, a sync, a sleep), an
// involuntary one that the machine gave its core to another thread. The frames follow each
// other at once, so the disk is slower still next to the game than it would be; with
// $LANEFIRE_SLOW_DISK_REAL_TIME set each frame takes its 16.7 ms, as on a phone. Then, in the
// same conditions and with the writer kept busy, the game's own report calls and saves are timed
// one by one. Goals: no frame over 16.7 ms in which the game thread blocked; no report call or
// save that blocked, and none over 50 us unless the machine took the core away meanwhile; and
// no file lock, sync or lock wait on the game thread (counted by the file layer itself).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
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
constexpr double kCallBudgetUs = 50.0;
constexpr int kTimedCalls = 600;

int Minutes() {
  const char* text = std::getenv("LANEFIRE_SLOW_DISK_MINUTES");
  return std::clamp(text ? std::atoi(text) : 10, 1, 24 * 60);
}

// What the game thread spent on a stretch of work.
class ThreadSpan {
 public:
  ThreadSpan() : start_(Clock::now()), cpuStart_(CpuUs()), switchesStart_(Switches()) {}

  struct Result {
    double wallUs = 0.0;
    double cpuUs = 0.0;
    bool blocked = false;    // it gave its core up: a lock, a sync, a sleep
    bool preempted = false;  // the machine took its core for another thread
  };
  Result End() const {
    const rusage switches = Switches();
    return {std::chrono::duration<double, std::micro>(Clock::now() - start_).count(), CpuUs() - cpuStart_,
            switches.ru_nvcsw != switchesStart_.ru_nvcsw, switches.ru_nivcsw != switchesStart_.ru_nivcsw};
  }

 private:
  static double CpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
  }
  static rusage Switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage;
  }

  Clock::time_point start_;
  double cpuStart_;
  rusage switchesStart_;
};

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
  int overBudgetBlocked = 0;    // of those, the ones in which the game thread blocked
  int overBudgetPreempted = 0;  // and the ones in which the machine took its core
  int blocked = 0;              // every frame in which it blocked
  double worstMs = 0.0;
  double worstCpuMs = 0.0;  // of the worst frame
};

FrameFigures PlayFrames(GameSession& session, int frames) {
  const bool realTime = std::getenv("LANEFIRE_SLOW_DISK_REAL_TIME") != nullptr;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDt));
  FrameFigures figures;
  Clock::time_point nextFrame = Clock::now();
  for (int f = 0; f < frames; ++f) {
    if (realTime) std::this_thread::sleep_until(nextFrame);
    nextFrame += step;
    const ThreadSpan span;
    session.Frame(kDt);
    const ThreadSpan::Result frame = span.End();
    ++figures.frames;
    figures.blocked += frame.blocked;
    if (frame.wallUs / 1000.0 > figures.worstMs) {
      figures.worstMs = frame.wallUs / 1000.0;
      figures.worstCpuMs = frame.cpuUs / 1000.0;
    }
    if (frame.wallUs / 1000.0 <= kFrameBudgetMs) continue;
    ++figures.overBudget;
    figures.overBudgetBlocked += frame.blocked;
    figures.overBudgetPreempted += frame.preempted;
  }
  return figures;
}

struct CallFigures {
  int calls = 0;
  int blocked = 0;
  int overBudget = 0;           // over 50 us
  int overBudgetPreempted = 0;  // of those, the ones the machine took the core away in
  double worstUs = 0.0;
  double worstCpuUs = 0.0;
  double worstUnpreemptedUs = 0.0;
  std::vector<double> wallUs;

  double MedianUs() { return Percentile(0.5); }
  double Percentile(double share) {
    if (wallUs.empty()) return 0.0;
    auto at = wallUs.begin() + static_cast<std::ptrdiff_t>(share * double(wallUs.size() - 1));
    std::nth_element(wallUs.begin(), at, wallUs.end());
    return *at;
  }

  template <class Call>
  void Time(Call call) {
    const ThreadSpan span;
    call();
    const ThreadSpan::Result result = span.End();
    ++calls;
    wallUs.push_back(result.wallUs);
    blocked += result.blocked;
    worstUs = std::max(worstUs, result.wallUs);
    worstCpuUs = std::max(worstCpuUs, result.cpuUs);
    if (!result.preempted) worstUnpreemptedUs = std::max(worstUnpreemptedUs, result.wallUs);
    if (result.wallUs <= kCallBudgetUs) return;
    ++overBudget;
    overBudgetPreempted += result.preempted;
  }
  bool MeetsTheGoal() const { return blocked == 0 && worstUnpreemptedUs <= kCallBudgetUs; }
  void Say(const char* what) {
    std::fprintf(stderr,
                 "slow disk: %d %s, median %.1f us, 99th percentile %.1f us, the worst %.1f us (%.1f us CPU; %.1f us "
                 "where the core stayed), %d over 50 us (%d of them with the core taken away), %d blocked\n",
                 calls, what, MedianUs(), Percentile(0.99), worstUs, worstCpuUs, worstUnpreemptedUs, overBudget,
                 overBudgetPreempted, blocked);
  }
};

// One save and one report of each service per frame: far more than the game makes, so that the
// writer is always in the middle of a 20 ms sync when the next one comes.
void TimeTheCalls(GameSession& session, CallFigures& saves, CallFigures& reports) {
  for (int i = 0; i < kTimedCalls; ++i) {
    session.Frame(kDt);
    Store::SetInt("SlowDiskBenchSaves", i);
    saves.Time([] { Store::Save(); });
    reports.Time([] { AnalyticsClient::ProgressionEvent(ProgressionStatus::Complete, "Level_3", "PlayTime_41"); });
    reports.Time([] {
      PublisherClient::Instance()->ReportLevelFinished("level_3", LevelResult::Win, "", "", "runner");
    });
  }
}

void BM_BotPlayOnASlowDisk(benchmark::State& state) {
  SyncDelayVfs::Install(kSyncDelay);
  const int frames = Minutes() * 60 * 60;
  std::FILE* botLines = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    test::LocalCollector collector;
    DataFolder data;
    FrameFigures play;
    CallFigures saves, reports;
    SyncDelayVfs::Counts gameThread;
    double finishMs = 0.0;
    uint64_t groups = 0;
    {
      GameSession session(PlayerOptions(data, botLines));
      ReportTransport::Open(data.path(), CollectorSettings(collector));
      session.Load(*ShippedContent().content);
      SyncDelayVfs::Watch(std::this_thread::get_id());
      play = PlayFrames(session, frames);
      TimeTheCalls(session, saves, reports);
      gameThread = SyncDelayVfs::Watched();
      groups = BackgroundWriter::Shared().Groups();
      const ThreadSpan finish;
      if (!session.Finish()) state.SkipWithError("the progress could not be saved");
      finishMs = finish.End().wallUs / 1000.0;
      ReportTransport::Close();
    }
    // Said in full even when a goal fails: the counters are not shown then.
    std::fprintf(stderr,
                 "slow disk: %d frames, %d over 16.7 ms (%d blocked, %d with the core taken away), the worst %.2f ms "
                 "(%.2f ms CPU); %d frames blocked in all\n",
                 play.frames, play.overBudget, play.overBudgetBlocked, play.overBudgetPreempted, play.worstMs,
                 play.worstCpuMs, play.blocked);
    saves.Say("saves");
    reports.Say("report calls");
    std::fprintf(stderr,
                 "slow disk: the game thread's syncs %llu, file locks %llu, lock waits %llu; %llu syncs in all, %llu "
                 "writer groups, %zu reports arrived, the finish took %.1f ms\n",
                 static_cast<unsigned long long>(gameThread.syncs), static_cast<unsigned long long>(gameThread.locks),
                 static_cast<unsigned long long>(gameThread.sleeps),
                 static_cast<unsigned long long>(SyncDelayVfs::Syncs()), static_cast<unsigned long long>(groups),
                 collector.Arrivals().size(), finishMs);
    state.counters["framesOver16.7ms"] = play.overBudget;
    state.counters["framesOver16.7msBlocked"] = play.overBudgetBlocked;
    state.counters["worstFrameMs"] = play.worstMs;
    state.counters["worstSaveUs"] = saves.worstUnpreemptedUs;
    state.counters["worstReportUs"] = reports.worstUnpreemptedUs;
    state.counters["gameThreadSyncs"] = double(gameThread.syncs);
    state.counters["gameThreadLocks"] = double(gameThread.locks);
    state.counters["gameThreadLockWaits"] = double(gameThread.sleeps);
    if (play.overBudgetBlocked > 0) state.SkipWithError("a frame over 16.7 ms blocked on something");
    if (!saves.MeetsTheGoal() || !reports.MeetsTheGoal())
      state.SkipWithError("a save or a report call blocked or took more than 50 us");
    if (gameThread.syncs + gameThread.locks + gameThread.sleeps > 0)
      state.SkipWithError("the game thread touched a database file while playing");
  }
  std::fclose(botLines);
}
BENCHMARK(BM_BotPlayOnASlowDisk)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lf::bench
