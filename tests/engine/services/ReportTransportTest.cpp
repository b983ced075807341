/*
 * Takes reports the whole way, from AnalyticsClient, PublisherClient or a direct Report call,
 * through the background writer into the outbox file and from there by HTTP to a LocalCollector.
 * The tests disturb that path at one point or another: a failing or hung collector, a busy writer,
 * a locked, capped or missing outbox, a restart, a killed process. They then check mainly that the
 * reports left arrive in order, and that one sent twice keeps its id. The collector outlives a
 * restart, so its list of arrivals covers both runs.
 */
#include "engine/services/ReportTransport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TransportFixture.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "support/ChildProcess.h"
#include "support/FileLines.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using std::chrono::milliseconds;
using Answer = LocalCollector::Answer;

class ReportTransportTest : public TransportFixture {
 protected:
  // The clients hand their reports to the transport, so they are closed before it.
  void TearDown() override {
    PublisherClient::Close();
    AnalyticsClient::Close();
    ReportTransport::Close();
  }
  // A file that is not there reads as empty text, so a check that something is absent from it
  // passes.
  std::string FileText(const std::string& name) const {
    std::ifstream in(folder.path() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

// What reaches the collector, without "id" and "time", reads as the local sink's line.
std::string WithoutIdAndTime(Body body) {
  // The parameter is a copy, so the caller's body keeps both fields for its own checks.
  body.erase("id");
  body.erase("time");
  return JsonLinesFile::Format(body);
}

TEST_F(ReportTransportTest, TheClientsReportsArriveAsTheirLocalLinesWithAnIdAndATime) {
  LocalCollector analytics, publisher;
  auto closeFirst = [](void*) { ReportTransport::Close(); };  // the collectors outlive the transport
  // The deleter runs because the pointer is not null; nothing is freed. Declared after the
  // collectors, the guard goes before them, also when an ASSERT returns early. TearDown would be
  // too late, as it runs after the body's locals are gone.
  std::unique_ptr<void, decltype(closeFirst)> transportGuard(this, closeFirst);
  ServiceSettings settings;
  settings.endpoints = {{"analytics", analytics.Url(), "tokA"}, {"publisher", publisher.Url(), "tokP"}};
  settings.options = options;
  ReportTransport::Open(folder.path(), settings);
  AnalyticsClient::Open(folder.path());
  PublisherClient::Open(folder.path());
  // Initialize makes a report of its own, which with the two progression events gives the three
  // awaited below.
  AnalyticsClient::Initialize();
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Start, "Level_1");
  PublisherClient::Instance()->ReportLevelStart("level_1", true, "", "");
  AnalyticsClient::ProgressionEvent(ProgressionStatus::Fail, "Level_1", "PlayTime_3");
  PublisherClient::Instance()->ReportLevelFinished("level_1", LevelResult::Lose, "", "", "");
  ASSERT_TRUE(analytics.WaitForAccepted(3));
  ASSERT_TRUE(publisher.WaitForAccepted(2));

  const struct {
    const LocalCollector& collector;
    const char* file;
    const char* authorization;
  } services[] = {{analytics, AnalyticsClient::kFileName, "Bearer tokA"},
                  {publisher, PublisherClient::kFileName, "Bearer tokP"}};
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  std::set<std::string> ids;
  for (const auto& service : services) {
    SCOPED_TRACE(service.file);
    std::vector<std::string> arrived;
    for (const auto& arrival : service.collector.Arrivals()) {
      const Body body = Body::parse(arrival.body);
      arrived.push_back(WithoutIdAndTime(body));
      EXPECT_TRUE(std::regex_match(body["id"].get<std::string>(), uuid)) << body["id"];
      EXPECT_TRUE(std::regex_match(body["time"].get<std::string>(), utc)) << body["time"];
      // The set spans both services, so an id may not repeat across them either.
      EXPECT_TRUE(ids.insert(body["id"].get<std::string>()).second);
      EXPECT_EQ(arrival.authorization, service.authorization);
    }
    // No flush is needed: the local line is written before the report goes into the outbox, and
    // these reports have already arrived.
    EXPECT_EQ(arrived, ReadLines(folder.path() / service.file));
  }
}

TEST_F(ReportTransportTest, TheTokenIsSentButNeverLoggedNorKeptInTheOutbox) {
  const std::string token = "tok-" + std::to_string(getpid()) + "-never-logged";
  // Every answer that makes the transport log: a failure, a recovery, a refusal.
  LocalCollector collector([](size_t request) {
    // Report 0 meets the 500, the dropped connection and the 200; report 1 is refused by the 400;
    // report 2 gets the last 200. That makes five requests for three reports.
    const Answer answers[] = {Answer::Status(500), Answer::Drop(), Answer::Status(200), Answer::Status(400), Answer::Status(200)};
    return request < 5 ? answers[request] : Answer{};
  });
  LogCapture log;
  {
    auto transport = Start(collector, token);
    ReportNumbers(*transport, 0, 3);
    ASSERT_TRUE(collector.WaitForArrivals(5));
  }
  for (const auto& arrival : collector.Arrivals()) EXPECT_EQ(arrival.authorization, "Bearer " + token);
  EXPECT_GE(log.Lines().size(), 3u);
  EXPECT_FALSE(log.Mentions(token));
  EXPECT_FALSE(log.Mentions("tok-"));
  for (const char* file : {"outbox.db", "outbox.db-wal"})
    EXPECT_EQ(FileText(file).find(token), std::string::npos) << file;
}

TEST_F(ReportTransportTest, OrderHoldsAndNothingIsLostWhileTheCollectorFailsAThirdOfTheTime) {
  LocalCollector collector([](size_t request) {
    const Answer failures[] = {Answer::Status(500), Answer::Drop(), Answer::Status(503), Answer::Status(408), Answer::Status(429)};
    // Requests 2, 5, 8, 11 and 14 take the five failures in turn, and 17 starts over. Request 5
    // gives 5 / 3 = 1, the dropped connection. The request after a failure succeeds, so no report
    // fails twice running.
    return request % 3 == 2 ? failures[(request / 3) % 5] : Answer{};
  });
  auto transport = Start(collector);
  ReportNumbers(*transport, 0, 40);
  ASSERT_TRUE(collector.WaitForAccepted(40));
  const std::vector<Body> accepted = collector.Accepted();
  EXPECT_EQ(Numbers(accepted), Range(0, 40));
  EXPECT_EQ(FirstOfEachId(accepted).size(), 40u) << "no report was accepted twice";
}

// A hung collector holds one post; the game goes on adding reports, and quitting does not wait
// for it. The next start sends what was left, the hung report again with its own id.
TEST_F(ReportTransportTest, TheGameNeverWaitsOnAHungCollectorAndTheNextStartSendsTheRest) {
  std::atomic<bool> hang = true;
  LocalCollector collector([&](size_t) { return hang ? Answer::Hang() : Answer{}; });
  // Far longer than the test, so the hung post is ended by the quit grace period and not by its
  // own timeout.
  options.requestTimeout = std::chrono::seconds(60);
  options.quitGrace = milliseconds(100);
  {
    auto transport = Start(collector);
    // The end of the range is not included: this is report 0 alone, and the next call adds 1 to 5.
    ReportNumbers(*transport, 0, 1);
    ASSERT_TRUE(collector.WaitForArrivals(1));
    ReportNumbers(*transport, 1, 6);
    EXPECT_EQ(collector.Arrivals().size(), 1u) << "the collector is still hanging";
  }
  EXPECT_EQ(collector.Arrivals().size(), 1u) << "quitting did not wait for the hung answer";
  EXPECT_EQ(Pending(), 6);

  hang = false;
  auto restarted = Start(collector);
  ASSERT_TRUE(collector.WaitForAccepted(6));
  const std::vector<Body> arrived = Bodies(collector.Arrivals());
  EXPECT_EQ(Numbers(arrived), (std::vector<int>{0, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(arrived[0]["id"], arrived[1]["id"]);
  // Both fields are fixed before the first post and kept in the outbox, so a resend after a
  // restart repeats them.
  EXPECT_EQ(arrived[0]["time"], arrived[1]["time"]);
}

TEST_F(ReportTransportTest, ARestartInTheMiddleOfABacklogResumesInOrder) {
  // Thirty posts one after another take at least 150 ms, so a backlog of about 20 remains when the
  // eighth is accepted.
  LocalCollector collector([](size_t) { return Answer::Slow(milliseconds(5)); });
  options.quitGrace = milliseconds(0);
  {
    auto transport = Start(collector);
    ReportNumbers(*transport, 0, 30);
    ASSERT_TRUE(collector.WaitForAccepted(8));
  }
  // Taken after the first transport is gone, so it is also the index of the restarted sender's
  // first arrival.
  const size_t beforeRestart = collector.Arrivals().size();
  EXPECT_LT(beforeRestart, 30u) << "the backlog was sent before the restart";
  auto restarted = Start(collector);
  ReportNumbers(*restarted, 30, 35);
  // Counts distinct ids, since the report cut off by the restart may arrive twice and would bring
  // a plain count to 35 too early.
  ASSERT_TRUE(collector.WaitUntil([](const auto& arrivals) { return FirstOfEachId(Bodies(arrivals)).size() == 35; }));
  const std::vector<Body> arrived = Bodies(collector.Arrivals());
  EXPECT_EQ(Numbers(FirstOfEachId(arrived)), Range(0, 35));
  // The only copy possible: the post cut off at the restart, sent again at once, same id.
  ASSERT_LE(arrived.size(), 36u);
  if (arrived.size() == 36u) {
    EXPECT_EQ(arrived[beforeRestart - 1]["id"], arrived[beforeRestart]["id"]);
  }
}

// While the disk is busy the game goes on reporting without waiting; what queued meanwhile
// reaches the outbox as one group, in order, and each report arrives once.
TEST_F(ReportTransportTest, ReportsMadeWhileTheWriterIsBusyGoInOneGroupAndEachArrivesOnce) {
  LocalCollector collector;
  auto transport = Start(collector);
  BackgroundWriter& writer = BackgroundWriter::Shared();
  const uint64_t groupsBefore = writer.Groups();
  std::atomic<bool> held = false, released = false;
  writer.Post([&] {
    // Once this is set the job's group is under way, so the reports made after it cannot join that
    // group.
    held = true;
    while (!released) std::this_thread::sleep_for(std::chrono::microseconds(50));
  });
  while (!held) std::this_thread::sleep_for(std::chrono::microseconds(50));
  ReportNumbers(*transport, 0, 25);
  EXPECT_EQ(Pending(), 0) << "nothing reached the outbox while the writer was held";
  // Must come before the flush, which would otherwise wait on a job that does not end.
  released = true;
  transport->Flush();
  EXPECT_EQ(writer.Groups(), groupsBefore + 2) << "the held job's group, then one for all the reports";
  ASSERT_TRUE(collector.WaitForAccepted(25));
  const std::vector<Body> arrived = Bodies(collector.Arrivals());
  EXPECT_EQ(Numbers(arrived), Range(0, 25));
  EXPECT_EQ(FirstOfEachId(arrived).size(), 25u);
}

// Another program holding the outbox past the busy timeout costs the game nothing: the report
// waits in memory and goes into the outbox with the next one, in order.
TEST_F(ReportTransportTest, AReportTheOutboxCannotTakeWhileAnotherProgramHoldsItGoesWithTheNext) {
  LocalCollector collector;
  auto transport = Start(collector);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / Outbox::kFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  ReportNumbers(*transport, 0, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(100)) << "the game did not wait for the file";
  // Returns once the writer has tried and given up, so the warning is logged before the lock goes.
  transport->Flush();
  EXPECT_TRUE(log.Mentions("Outbox: starting a group of reports failed", Log::Level::Warning));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The group for report 2 takes reports 0 and 1 along, ahead of it.
  ReportNumbers(*transport, 2, 3);
  ASSERT_TRUE(collector.WaitForAccepted(3));
  EXPECT_EQ(Numbers(collector.Accepted()), Range(0, 3));
}

TEST_F(ReportTransportTest, TheSizeCapDropsTheOldestCountsAndLogsIt) {
  std::atomic<bool> hang = true;
  LocalCollector collector([&](size_t) { return hang ? Answer::Hang() : Answer{}; });
  options.maxReports = 5;
  options.requestTimeout = std::chrono::seconds(60);
  options.quitGrace = milliseconds(100);
  LogCapture log;
  {
    auto transport = Start(collector);
    ReportNumbers(*transport, 0, 1);
    ASSERT_TRUE(collector.WaitForArrivals(1));
    ReportNumbers(*transport, 1, 12);
    // Twelve reports against a cap of 5 lose the oldest seven, 0 to 6. Report 0 is among them
    // though its post still hangs, so the restart begins with 7.
    EXPECT_EQ(transport->Dropped(), 7);
  }
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(log.Count(Log::Level::Warning), 2u) << "the first drop and the session's total";
  EXPECT_TRUE(log.Mentions("7 reports were dropped"));

  hang = false;
  auto restarted = Start(collector);
  ASSERT_TRUE(collector.WaitForAccepted(5));
  EXPECT_EQ(Numbers(collector.Accepted()), Range(7, 12));
}

TEST_F(ReportTransportTest, AServiceWithoutAnEndpointIsNotCarried) {
  LocalCollector collector;
  auto transport = Start(collector);
  EXPECT_TRUE(transport->Carries("analytics"));
  EXPECT_FALSE(transport->Carries("publisher"));
  EXPECT_FALSE(transport->Report("publisher", Numbered(0)));
  ServiceSettings none;
  ReportTransport::Open(folder.path(), none);
  EXPECT_EQ(ReportTransport::Instance(), nullptr);
}

TEST_F(ReportTransportTest, AnOutboxThatCannotBeWrittenIsLoggedAndTheClientsGoOn) {
  LocalCollector collector;
  ServiceSettings settings = SettingsFor(collector);
  LogCapture log;
  ReportTransport::Open(folder.path() / "missing", settings);
  AnalyticsClient::Open(folder.path());
  EXPECT_NO_THROW(AnalyticsClient::Initialize());
  EXPECT_TRUE(ReportTransport::Instance()->Report("analytics", Numbered(0))) << "it waits for the outbox";
  BackgroundWriter::Shared().Flush();
  EXPECT_EQ(ReadLines(folder.path() / AnalyticsClient::kFileName).size(), 1u) << "the local sink still writes";
  EXPECT_TRUE(log.Mentions("cannot be used", Log::Level::Warning));
  ReportTransport::Close();
  // The two are the report from Initialize and Numbered(0): both waited in memory, and closing
  // without an outbox loses them.
  EXPECT_TRUE(log.Mentions("2 reports are lost", Log::Level::Warning));
}

// A game stand-in is killed while its sender waits on an answer: nothing it queued is lost,
// and only the report that was in flight arrives twice, with one id.
TEST_F(ReportTransportTest, AfterASigkillDuringSendingEveryReportArrives) {
  std::atomic<bool> hangFourth = true;
  // Requests 0 to 2 are accepted, and report 3 is in flight when the process is killed.
  LocalCollector collector([&](size_t request) { return request == 3 && hangFourth ? Answer::Hang() : Answer{}; });
  {
    RunningProcess probe({LANEFIRE_REPORT_PROBE, folder.path().string(), collector.Url(), "20"}, STDOUT_FILENO);
    std::string line;
    ASSERT_TRUE(probe.ReadLine(line));
    ASSERT_EQ(line, "queued");
    ASSERT_TRUE(collector.WaitForArrivals(4));
    // SIGKILL cannot be caught, so no destructor or flush runs and the restart has only the file
    // to go on.
    EXPECT_EQ(probe.Kill(SIGKILL).signal, SIGKILL);
  }
  hangFourth = false;
  collector.ReleaseHangs();
  auto restarted = Start(collector);
  ASSERT_TRUE(collector.WaitForArrivals(21));
  const std::vector<Body> arrived = Bodies(collector.Arrivals());
  EXPECT_EQ(Numbers(FirstOfEachId(arrived)), Range(0, 20));
  EXPECT_EQ(Numbers(arrived)[3], 3);
  EXPECT_EQ(Numbers(arrived)[4], 3);
  EXPECT_EQ(arrived[3]["id"], arrived[4]["id"]);
}

// A full disk at start: the outbox cannot be made. The reports wait in memory; a report after
// the retry interval tries again, and once there is room it brings those that waited.
TEST_F(ReportTransportTest, AnOutboxThatCouldNotBeOpenedAtStartIsTriedAgainByALaterReport) {
  LocalCollector collector;
  const std::filesystem::path data = folder.path() / "not-yet";
  LogCapture log;
  // The opening at construction fails for want of the folder. With an hour to the next try, the
  // report made after the folder appears stays in memory and is lost at the end of the block.
  options.outboxRetry = std::chrono::hours(1);
  {
    ReportTransport transport(data, SettingsFor(collector));
    std::filesystem::create_directory(data);
    EXPECT_TRUE(transport.Report("analytics", Numbered(0)));
    transport.Flush();
    EXPECT_FALSE(std::filesystem::exists(data / Outbox::kFileName)) << "not before the retry interval";
  }
  EXPECT_TRUE(log.Mentions("1 reports are lost"));
  // Works only while the folder is empty, and makes the second transport start without it as well.
  std::filesystem::remove(data);
  options.outboxRetry = milliseconds(0);
  {
    ReportTransport transport(data, SettingsFor(collector));
    EXPECT_TRUE(transport.Report("analytics", Numbered(1)));
    EXPECT_TRUE(transport.Report("analytics", Numbered(2)));
    // Lets the tries for reports 1 and 2 fail before the folder is made, so report 3 is the one
    // that opens the outbox and brings them along.
    transport.Flush();
    std::filesystem::create_directory(data);
    EXPECT_TRUE(transport.Report("analytics", Numbered(3)));
    ASSERT_TRUE(collector.WaitForAccepted(3));
  }
  EXPECT_EQ(Numbers(collector.Accepted()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(log.Count(Log::Level::Warning), 3u) << "one line for each start and one for the loss, none for the failed tries";
  EXPECT_TRUE(log.Mentions("opened after all"));
}

// The outbox's cap speaks while the report goes in: the local line must be there by then.
TEST_F(ReportTransportTest, TheLocalRecordIsWrittenBeforeTheOutbox) {
  LocalCollector collector([](size_t) { return Answer::Hang(); });
  options.maxReports = 1;
  options.quitGrace = milliseconds(0);
  options.requestTimeout = std::chrono::seconds(60);
  ReportTransport::Open(folder.path(), SettingsFor(collector));
  AnalyticsClient::Open(folder.path());
  std::vector<size_t> linesAtDrop;
  const std::filesystem::path* file = nullptr;
  const std::filesystem::path analytics = folder.path() / AnalyticsClient::kFileName;
  // The file has to be read inside the log call, while the report is going in; a look afterwards
  // would find both lines in either order of writing.
  Log::Sink previous = Log::SetSink([&](Log::Level, std::string_view message) {
    if (message.find("oldest are dropped") != std::string_view::npos && file != nullptr)
      linesAtDrop.push_back(ReadLines(*file).size());
  });
  file = &analytics;
  AnalyticsClient::Initialize();
  AnalyticsClient::Initialize();
  // Both reports must be through before the sink is taken back, as it writes to locals of this
  // test.
  ReportTransport::Instance()->Flush();
  Log::SetSink(std::move(previous));
  ReportTransport::Close();
  // With a cap of 1 the second report drops the first. One entry of 2 means one such message,
  // logged when the second local line was already in the file.
  EXPECT_EQ(linesAtDrop, (std::vector<size_t>{2}));
}

}  // namespace
}  // namespace lf::test
