// The game thread's cost of a report while the collector hangs on the sender's post: it must
// stay well under a millisecond, since the report call is made inside a frame. The call makes
// the outbox row and hands it to the background writer, which adds it on its own thread; it is
// measured on the temp folder's disk and on memory (/dev/shm), which should not differ now.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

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

}  // namespace
}  // namespace lf
