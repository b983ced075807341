/*
 * Runs a real ReportTransport against a LocalCollector whose answers are chosen by request number,
 * counted from 0. A test sets the fixture's options before it makes the transport, reports
 * numbered bodies and waits for arrivals. It then checks what arrived and in what order, what the
 * outbox kept or what was logged. Where the whole session counts, the transport is destroyed
 * first, so that its sender has finished.
 */
#include "engine/services/ReportSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include <sqlite3.h>

#include "TransportFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using std::chrono::milliseconds;
using Answer = LocalCollector::Answer;

class ReportSenderTest : public TransportFixture {};

// The first report meets the case's answer, everything after it a 200. What arrives, in
// order, and what the outbox keeps show whether the answer was taken as delivered, to be
// retried, refused for good, or the token refused (the service stops, its reports kept).
TEST_F(ReportSenderTest, EachAnswerIsTakenAsDeliveredRetriedSetAsideOrTheTokenRefused) {
  enum class Outcome { Delivered, Retried, SetAside, TokenRefused };
  struct Case {
    const char* name;
    Answer first;
    Outcome outcome;
  };
  const Case cases[] = {
      {"200", Answer::Status(200), Outcome::Delivered},
      {"204", Answer::Status(204), Outcome::Delivered},
      {"a slow 200 within the timeout", Answer::Slow(milliseconds(100)), Outcome::Delivered},
      {"500", Answer::Status(500), Outcome::Retried},
      {"503", Answer::Status(503), Outcome::Retried},
      {"408", Answer::Status(408), Outcome::Retried},
      {"429", Answer::Status(429), Outcome::Retried},
      {"a redirect is not delivery", Answer::Status(302), Outcome::Retried},
      {"200 with the connection dropped mid-answer", Answer::Drop(), Outcome::Retried},
      {"a 200 slower than the timeout", Answer::Slow(milliseconds(1500)), Outcome::Retried},
      {"400", Answer::Status(400), Outcome::SetAside},
      {"401", Answer::Status(401), Outcome::TokenRefused},
      {"403", Answer::Status(403), Outcome::TokenRefused},
      {"404", Answer::Status(404), Outcome::SetAside},
      {"422", Answer::Status(422), Outcome::SetAside},
  };
  options.requestTimeout = milliseconds(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder caseFolder;
    LocalCollector collector([&](size_t request) { return request == 0 ? c.first : Answer{}; });
    // Made before the transport and destroyed after it, so lines logged while it closes are caught
    // too.
    LogCapture log;
    auto settings = SettingsFor(collector);
    {
      ReportTransport transport(caseFolder.path(), settings);
      ASSERT_TRUE(transport.Report("analytics", Numbered(0)));
      ASSERT_TRUE(transport.Report("analytics", Numbered(1)));
      // A retry gives three arrivals: 0, 0 and 1. A refused token gives one, as report 1 is held
      // back. Otherwise each report arrives once, two in all.
      const size_t arrivals = c.outcome == Outcome::Retried ? 3 : c.outcome == Outcome::TokenRefused ? 1 : 2;
      ASSERT_TRUE(collector.WaitForArrivals(arrivals));
      // The wait for one arrival cannot show that no second one follows; the pause gives a wrongly
      // sent report 1 time to turn up.
      if (c.outcome == Outcome::TokenRefused) std::this_thread::sleep_for(milliseconds(50));
      // The last report has arrived; its answer and removal fall inside the quit grace period.
    }
    std::vector<Body> arrived = Bodies(collector.Arrivals());
    // Opened anew once the transport is gone, so the counts come from the file and not from the
    // sender's memory.
    Outbox outbox(caseFolder.path() / Outbox::kFileName, Outbox::Role::Sender);
    switch (c.outcome) {
      case Outcome::Delivered:
        EXPECT_EQ(Numbers(arrived), (std::vector<int>{0, 1}));
        EXPECT_EQ(outbox.SetAsideCount("analytics"), 0);
        EXPECT_EQ(log.Count(Log::Level::Warning), 0u);
        break;
      case Outcome::Retried:
        EXPECT_EQ(Numbers(arrived), (std::vector<int>{0, 0, 1}));
        ASSERT_EQ(arrived.size(), 3u);
        EXPECT_EQ(arrived[0]["id"], arrived[1]["id"]) << "a retry sends the same report";
        EXPECT_EQ(outbox.SetAsideCount("analytics"), 0);
        EXPECT_EQ(log.Count(Log::Level::Warning), 0u);
        break;
      case Outcome::SetAside:
        EXPECT_EQ(Numbers(arrived), (std::vector<int>{0, 1}));
        EXPECT_EQ(outbox.SetAsideCount("analytics"), 1);
        EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
        // The warning must name the report's id, which is what ties the line to the report set
        // aside.
        EXPECT_TRUE(log.Mentions(arrived[0]["id"].get<std::string>(), Log::Level::Warning));
        break;
      case Outcome::TokenRefused:
        EXPECT_EQ(Numbers(arrived), (std::vector<int>{0})) << "nothing more is posted this session";
        EXPECT_EQ(outbox.SetAsideCount("analytics"), 0);
        EXPECT_EQ(outbox.Pending("analytics"), 2) << "the reports wait for another token";
        EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
        EXPECT_TRUE(log.Mentions("refused the token", Log::Level::Warning));
        // Goes on with the next case, past the check below that nothing is pending, since here two
        // reports are.
        continue;
    }
    EXPECT_EQ(outbox.Pending("analytics"), 0);
  }
}

TEST_F(ReportSenderTest, RetryAfterIsHonouredOverTheMuchShorterBackoff) {
  LocalCollector collector([](size_t request) {
    return request == 0 ? Answer::RetryAfter(429, "1") : Answer{};
  });
  auto transport = Start(collector);
  ReportNumbers(*transport, 0, 1);
  ASSERT_TRUE(collector.WaitForAccepted(1));
  auto arrivals = collector.Arrivals();
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_GE(arrivals[1].at - arrivals[0].at, milliseconds(900));
}

// A collector asking for a day's pause would leave the phone's reports unsent for that long.
TEST_F(ReportSenderTest, ARetryAfterPastItsCapWaitsOnlyTheCap) {
  LocalCollector collector([](size_t request) {
    return request == 0 ? Answer::RetryAfter(503, "86400") : Answer{};
  });
  // The wait is cut from 86400 s to 20 ms; without the cut the 200 for request 1 would be a day
  // away.
  options.retryAfterCap = milliseconds(20);
  auto transport = Start(collector);
  ReportNumbers(*transport, 0, 1);
  EXPECT_TRUE(collector.WaitForAccepted(1));
}

TEST_F(ReportSenderTest, OneOutageIsLoggedOnceAndItsEndOnce) {
  // Requests 0 to 5 are all report 0, which holds back report 1 until it is taken. Six failures
  // and the recovery must give two lines, one for the outage and one for its end.
  LocalCollector collector([](size_t request) { return request < 6 ? Answer::Status(500) : Answer{}; });
  LogCapture log;
  {
    auto transport = Start(collector);
    ReportNumbers(*transport, 0, 2);
    ASSERT_TRUE(collector.WaitForAccepted(2));
  }
  EXPECT_EQ(log.Count(Log::Level::Info), 2u);
  EXPECT_TRUE(log.Mentions("answered 500"));
  EXPECT_TRUE(log.Mentions("takes reports again"));
}

TEST_F(ReportSenderTest, AnUnreachableCollectorKeepsEveryReportForLater) {
  int closedPort = 0;
  {
    // Destroyed at the end of this block, which frees its port, so nothing listens there when the
    // transport starts.
    LocalCollector gone;
    closedPort = std::stoi(gone.Url().substr(gone.Url().rfind(':') + 1));
  }
  ServiceSettings settings;
  settings.endpoints.push_back({"analytics", "http://127.0.0.1:" + std::to_string(closedPort) + "/reports", ""});
  settings.options = options;
  // Bounds the time the destructor may spend on a collector that does not answer; the reports left
  // over must then be in the outbox.
  settings.options.quitGrace = milliseconds(100);
  LogCapture log;
  {
    ReportTransport transport(folder.path(), settings);
    ReportNumbers(transport, 0, 3);
  }
  EXPECT_EQ(Pending(), 3);
  EXPECT_TRUE(log.Mentions("cannot be reached"));
}

// No answer can make the client post sooner than its back-off: a Retry-After too large for the
// clock's arithmetic is taken as its cap, and one below the back-off, or a cap of 0, leaves the
// back-off as it is.
TEST_F(ReportSenderTest, NoRetryAfterMakesTheClientPostSoonerThanItsBackoff) {
  struct Case {
    const char* name;
    const char* retryAfter;
    milliseconds retryAfterCap;
    milliseconds atLeast;
  };
  options.backoffBase = milliseconds(100);
  options.backoffCap = milliseconds(100);
  // The first number times 1000 is 18446744073709551000, which wraps to -616 in signed 64 bits: a
  // retry due before the failure itself. Both huge numbers must come out as the 300 ms cap. The
  // other two cases leave the back-off, 50 to 100 ms for a base of 100. The bounds allow 5 to 10
  // ms of margin.
  const Case cases[] = {
      {"past the milliseconds' range", "18446744073709551", milliseconds(300), milliseconds(290)},
      {"1e16 seconds", "10000000000000000", milliseconds(300), milliseconds(290)},
      {"a cap of 0", "1", milliseconds(0), milliseconds(45)},
      {"0 seconds", "0", milliseconds(300), milliseconds(45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder caseFolder;
    LocalCollector collector([&](size_t request) {
      return request == 0 ? Answer::RetryAfter(429, c.retryAfter) : Answer{};
    });
    options.retryAfterCap = c.retryAfterCap;
    ReportTransport transport(caseFolder.path(), SettingsFor(collector));
    ASSERT_TRUE(transport.Report("analytics", Numbered(0)));
    ASSERT_TRUE(collector.WaitForAccepted(1));
    const auto arrivals = collector.Arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_GE(arrivals[1].at - arrivals[0].at, c.atLeast);
  }
}

// Another program holds the outbox's write lock, so the delivered report cannot be removed:
// posting it again would repeat it without end.
TEST_F(ReportSenderTest, AReportThatCannotBeRemovedAfterDeliveryStopsTheSenderForTheSession) {
  LocalCollector collector([](size_t request) { return request == 0 ? Answer::Hang() : Answer{}; });
  LogCapture log;
  {
    auto transport = Start(collector);
    ReportNumbers(*transport, 0, 2);
    // Report 0 has to be out before the lock is taken, and its answer held back until after, or
    // the removal would not meet the lock.
    ASSERT_TRUE(collector.WaitForArrivals(1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / Outbox::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    collector.ReleaseHangs();
    // Long enough for the sender to give up on the removal; a lock released sooner would let it
    // succeed and report 1 follow.
    std::this_thread::sleep_for(milliseconds(1500));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, a sender that had not stopped would post again in this time.
    std::this_thread::sleep_for(milliseconds(100));
  }
  EXPECT_EQ(Numbers(Bodies(collector.Arrivals())), (std::vector<int>{0}));
  EXPECT_EQ(Pending(), 2) << "the next start sends both, the first again with its id";
  EXPECT_TRUE(log.Mentions("nothing more is sent this session", Log::Level::Warning));
  EXPECT_EQ(log.Count(Log::Level::Warning), 2u) << "the failed removal, and why sending stops";
}

}  // namespace
}  // namespace lf::test
