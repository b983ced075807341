// The game thread's cost of a report while the collector hangs on the sender's post: it must
// stay well under a millisecond, since the report call is made inside a frame. The call makes
// the outbox row and hands it to the background writer, which adds it on its own thread; it is
// measured on the temp folder's disk and on memory (/dev/shm), which should not differ now.
// And the cost of one step of the report pump, which the browser makes inside a frame: an
// answer taken (the report removed) and the next post started.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/services/ReportPump.h"
#include "engine/services/ReportTransport.h"
#include "support/LocalCollector.h"

namespace lf {
namespace {

class ScratchFolder {
 public:
  explicit ScratchFolder(bool inMemory) {
    std::error_code ec;
    const std::filesystem::path parent = inMemory && std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    std::string pattern = (parent / "lanefire-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// range(0): the outbox's cap; range(1): reports queued first (at the cap, the outbox counts
// and drops); range(2): 1 for a folder in memory.
void BM_ReportWhileTheCollectorHangs(benchmark::State& state) {
  ScratchFolder folder(state.range(2) == 1);
  test::LocalCollector collector([](size_t) { return test::LocalCollector::Answer::Hang(); });
  ServiceSettings settings;
  settings.endpoints.push_back({"analytics", collector.Url(), "token"});
  settings.options.requestTimeout = std::chrono::minutes(10);
  settings.options.quitGrace = std::chrono::milliseconds(0);
  settings.options.maxReports = state.range(0);
  ReportTransport transport(folder.path(), settings);
  const JsonLinesFile::Line report = {
      {"call", "progression"}, {"status", "complete"}, {"progression", {"Level_12", "PlayTime_57"}}};
  transport.Report("analytics", report);
  if (!collector.WaitForArrivals(1)) state.SkipWithError("the collector never saw the first post");
  for (int64_t i = 0; i < state.range(1); ++i) transport.Report("analytics", report);
  for (auto _ : state) benchmark::DoNotOptimize(transport.Report("analytics", report));
  state.counters["dropped"] = static_cast<double>(transport.Dropped());
}
BENCHMARK(BM_ReportWhileTheCollectorHangs)
    ->Args({10000, 0, 0})
    ->Args({1000, 1000, 0})
    ->Args({10000, 0, 1})
    ->Args({1000, 1000, 1})
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// A collector that has answered 200 by the next frame, as a fast one on a phone's network.
class AnsweredPoster final : public ReportPoster {
 public:
  void Start(const ServiceEndpoint&, const std::string&, std::chrono::milliseconds) override { inFlight_ = true; }
  std::optional<Answer> Poll() override {
    if (!inFlight_) return std::nullopt;
    inFlight_ = false;
    return Answer{true, 200, std::nullopt, ""};
  }

 private:
  bool inFlight_ = false;
};

// range(0): 1 for a folder in memory. Each step takes one answer and starts one post.
void BM_PumpStepOfAFrame(benchmark::State& state) {
  ScratchFolder folder(state.range(0) == 1);
  Outbox outbox(folder.path() / Outbox::kFileName, Outbox::Role::Game);
  AnsweredPoster poster;
  ReportPump pump(outbox, poster, {{"analytics", "http://127.0.0.1:9/reports", ""}}, TransportOptions{}, 7);
  const std::string body(200, 'r');
  int64_t dropped = 0;
  int64_t next = 0;
  auto refill = [&] {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) outbox.Add("analytics", std::to_string(next++), body, 100000, dropped);
    state.ResumeTiming();
  };
  for (auto _ : state) {
    if (!pump.Step(ReportPump::Clock::now())) refill();
  }
}
BENCHMARK(BM_PumpStepOfAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lf
