#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/JsonLinesFile.h"
#include "support/ChildProcess.h"
#include "support/FileLines.h"
#include "support/LocalCollector.h"
#include "support/TempFolder.h"

// The built game reporting to two local collectors, as a studio would point it at its own.
namespace lf {
namespace {

namespace fs = std::filesystem;
using Answer = test::LocalCollector::Answer;
using Body = nlohmann::ordered_json;

// Every third request fails, each way a collector can fail.
Answer FailingAThird(size_t request) {
  const Answer failures[] = {Answer::Status(500), Answer::Drop(), Answer::Status(503)};
  return request % 3 == 2 ? failures[(request / 3) % 3] : Answer{};
}

// The bodies a collector that drops repeated ids keeps, as the local sinks' lines read.
std::vector<std::string> KeptLines(const test::LocalCollector& collector) {
  std::vector<std::string> lines;
  std::set<std::string> seen;
  for (Body body : collector.AcceptedReports()) {
    if (!seen.insert(body["id"].get<std::string>()).second) continue;
    body.erase("id");
    body.erase("time");
    lines.push_back(JsonLinesFile::Format(body));
  }
  return lines;
}

std::vector<std::string> GameArgs(const fs::path& data, const char* frames) {
  return {LANEFIRE_GAME, "--headless", "--autoplay", "--frames", frames, "--data-dir", data.string(),
          "--content", LANEFIRE_SHIPPED_CONTENT};
}

// Waits until `file` has `count` lines; false after 20 s.
bool WaitForLines(const fs::path& file, size_t count) {
  for (int i = 0; i < 2000; ++i) {
    if (test::ReadLines(file).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class GameReportsTest : public ::testing::Test {
 protected:
  fs::path Data() const { return folder.path() / "data"; }
  // Short back-offs; `batching` adds to the transport's settings. The flush interval is in real
  // time while a run is in frames, so the tests set it long: a slow machine (a sanitizer build,
  // say) would otherwise send part batches by the clock, and the counts would be its speed's.
  void WriteServices(const test::LocalCollector& analytics, const test::LocalCollector& publisher,
                     const char* batching = R"("flushIntervalMs": 3600000)") const {
    fs::create_directories(Data());
    std::ofstream(Data() / "services.json") << R"({"analytics": {"url": ")" << analytics.Url()
                                            << R"(", "token": "game-token"}, "publisher": {"url": ")"
                                            << publisher.Url()
                                            << R"("}, "transport": {"backoffBaseMs": 5, "backoffCapMs": 40,
                                                                    "quitGraceMs": 10000, )"
                                            << batching << "}}";
  }
  TempFolder folder;
};

// A run long enough for more than one analytics batch of the default size (about 32 reports):
// one fills while the bot plays, the rest goes at the quit.
constexpr const char* kLongRun = "30000";

// The bot plays. The first run fills a batch (of 10, so a shorter run has two) and is killed
// while it quits, its sender waiting on the analytics collector, which holds its second batch;
// no report call can be cut in two there. The second run plays on and quits. Together, the
// collectors hold each service's local lines, in order.
TEST_F(GameReportsTest, ReportsArriveAsTheLocalLinesAcrossASigkillAndAFailingCollector) {
  std::atomic<bool> holdSecond = true;
  test::LocalCollector analytics([&](size_t request) {
    if (request == 1 && holdSecond) return Answer::Hang();
    return FailingAThird(request);
  });
  test::LocalCollector publisher(FailingAThird);
  WriteServices(analytics, publisher, R"("batchSize": 10, "flushIntervalMs": 3600000)");
  {
    RunningProcess killed(GameArgs(Data(), "12000"), STDOUT_FILENO);
    ASSERT_TRUE(analytics.WaitForArrivals(2, std::chrono::seconds(300)));
    ASSERT_TRUE(WaitForLines(Data() / "analytics.jsonl", 11));
    EXPECT_EQ(killed.Kill(SIGKILL).signal, SIGKILL);
  }
  EXPECT_EQ(analytics.Accepted().size(), 1u) << "the kill came before the held batch was answered";
  EXPECT_TRUE(analytics.Accepted().front().is_array());
  holdSecond = false;
  analytics.ReleaseHangs();
  ProcessRun quit = RunProcess(GameArgs(Data(), "6000"), STDOUT_FILENO);
  ASSERT_EQ(quit.exitCode, 0);

  const std::vector<std::string> analyticsLines = test::ReadLines(Data() / "analytics.jsonl");
  const std::vector<std::string> publisherLines = test::ReadLines(Data() / "publisher.jsonl");
  EXPECT_GT(analyticsLines.size(), 11u) << "both runs reported";
  EXPECT_EQ(KeptLines(analytics), analyticsLines);
  EXPECT_EQ(KeptLines(publisher), publisherLines);
  for (const auto& arrival : analytics.Arrivals()) EXPECT_EQ(arrival.authorization, "Bearer game-token");
}

// With the default batch size a bot run's reports go in batches: at most one request for every
// ten reports, and each report once.
TEST_F(GameReportsTest, ABotRunPostsItsReportsInBatches) {
  test::LocalCollector analytics;
  test::LocalCollector publisher;
  WriteServices(analytics, publisher);
  ProcessRun run = RunProcess(GameArgs(Data(), kLongRun), STDOUT_FILENO);
  ASSERT_EQ(run.exitCode, 0);
  const size_t reports =
      test::ReadLines(Data() / "analytics.jsonl").size() + test::ReadLines(Data() / "publisher.jsonl").size();
  const size_t requests = analytics.Arrivals().size() + publisher.Arrivals().size();
  EXPECT_GT(reports, 40u);
  EXPECT_LE(requests * 10, reports) << requests << " requests for " << reports << " reports";
  EXPECT_EQ(analytics.AcceptedReports().size() + publisher.AcceptedReports().size(), reports);
  std::printf("bot run: %zu requests for %zu reports\n", requests, reports);
}

}  // namespace
}  // namespace lf
