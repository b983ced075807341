/*
 * Steps a ReportPump by hand over a real Outbox, with a scripted poster in place of the network.
 * Each step is given its time as an argument, so long waits pass without a sleep. A test adds
 * reports, steps once to start a post, queues an answer and steps again to have it taken; then it
 * checks the bodies posted, what the outbox still holds and when the next retry is due.
 */
#include "engine/services/ReportPump.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Answer = ReportPoster::Answer;

// The leading true marks a request that was answered at all; the cut-short case further down
// passes false with status 0.
Answer Status(long status, std::optional<seconds> retryAfter = std::nullopt) {
  return {true, status, retryAfter, ""};
}

// A poster whose answers the test hands over one at a time, as a browser's fetch would end
// between frames.
class ScriptedPoster final : public ReportPoster {
 public:
  struct Post {
    std::string service;
    std::string body;
  };
  // Keeps the service and body for the test to compare. The timeout is ignored, as an answer comes
  // when the test supplies one.
  void Start(const ServiceEndpoint& endpoint, const std::string& body, milliseconds) override {
    EXPECT_FALSE(inFlight_) << "a second post while one is in flight";
    inFlight_ = true;
    posts.push_back({endpoint.service, body});
  }
  // With no answer queued the post stays in flight. Answers queued ahead wait their turn: each is
  // used up by one post, in order, whichever service that post was for.
  std::optional<Answer> Poll() override {
    if (!inFlight_ || answers.empty()) return std::nullopt;
    inFlight_ = false;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Post> posts;
  std::deque<Answer> answers;

 private:
  bool inFlight_ = false;
};

// An outbox of its own and a scripted poster: one for each case of a table.
struct PumpRig {
  void Add(const std::string& service, const std::string& body) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add(service, body, body, 100, dropped));
  }
  std::vector<std::string> Bodies() const {
    std::vector<std::string> bodies;
    for (const auto& post : poster.posts) bodies.push_back(post.body);
    return bodies;
  }
  // Must stand before the outbox, whose initializer uses its path; destroyed in reverse order, the
  // outbox also goes before the folder.
  TempFolder folder;
  Outbox outbox{folder.path() / Outbox::kFileName, Outbox::Role::Game};
  ScriptedPoster poster;
};

class ReportPumpTest : public ::testing::Test {
 protected:
  static std::vector<ServiceEndpoint> Endpoints(const std::vector<std::string>& services) {
    std::vector<ServiceEndpoint> endpoints;
    for (const std::string& service : services) endpoints.push_back({service, "http://" + service, "t"});
    return endpoints;
  }

  TransportOptions options;
  ReportPump::Clock::time_point now{seconds(1000)};
};

TEST_F(ReportPumpTest, ServicesTakeTurnsOldestFirstWithOnePostInFlightInAll) {
  PumpRig rig;
  for (const char* report : {"a1", "a2"}) rig.Add("analytics", report);
  for (const char* report : {"p1", "p2"}) rig.Add("publisher", report);
  ReportPump pump(rig.outbox, rig.poster, Endpoints({"analytics", "publisher"}), options, 7);
  EXPECT_TRUE(pump.Step(now));
  EXPECT_FALSE(pump.Step(now)) << "no answer yet: nothing new starts";
  EXPECT_TRUE(pump.Posting());
  // Post a1 is already out. Each step has one answer to take, so four steps clear a1, p1, a2 and
  // p2 only if starting the next post costs no step of its own.
  for (int i = 0; i < 4; ++i) {
    rig.poster.answers.push_back(Status(200));
    EXPECT_TRUE(pump.Step(now));
  }
  EXPECT_FALSE(pump.Posting());
  EXPECT_EQ(rig.Bodies(), (std::vector<std::string>{"a1", "p1", "a2", "p2"}));
  EXPECT_EQ(rig.outbox.Pending("analytics") + rig.outbox.Pending("publisher"), 0);
}

// The back-off of one failure is between half the base and the base; an answer's Retry-After
// may only lengthen it, up to its cap, however large the number.
TEST_F(ReportPumpTest, ARetryWaitsItsBackoffAndARetryAfterOnlyLengthensIt) {
  struct Case {
    const char* name;
    std::optional<seconds> retryAfter;
    milliseconds retryAfterCap;
    milliseconds notBefore;  // no retry before this long
    milliseconds by;         // the retry is due by then
  };
  options.backoffBase = milliseconds(1000);
  options.backoffCap = milliseconds(1000);
  // The back-off drawn from a base of 1000 ms lies between 500 and 1000 ms, which are the bounds
  // where the Retry-After does not count. A Retry-After of 5 s fixes both bounds at 5 s. 1e16
  // seconds would be 1e19 ms, past the signed 64-bit limit of about 9.2e18, so a conversion made
  // before the cap is applied would overflow.
  const Case cases[] = {
      {"no Retry-After", std::nullopt, seconds(60), milliseconds(500), milliseconds(1000)},
      {"a longer Retry-After", seconds(5), seconds(60), seconds(5), seconds(5)},
      {"a shorter Retry-After", seconds(0), seconds(60), milliseconds(500), milliseconds(1000)},
      {"a Retry-After of 1e16 seconds", seconds(10'000'000'000'000'000), seconds(60), seconds(60), seconds(60)},
      {"a Retry-After of the most seconds", seconds::max(), seconds(60), seconds(60), seconds(60)},
      {"a cap of 0", seconds(5), milliseconds(0), milliseconds(500), milliseconds(1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpRig rig;
    rig.Add("analytics", "a1");
    options.retryAfterCap = c.retryAfterCap;
    ReportPump pump(rig.outbox, rig.poster, Endpoints({"analytics"}), options, 7);
    pump.Step(now);
    rig.poster.answers.push_back(Status(503, c.retryAfter));
    pump.Step(now);
    EXPECT_EQ(rig.poster.posts.size(), 1u);
    EXPECT_GE(pump.NextRetry(), now + c.notBefore);
    EXPECT_LE(pump.NextRetry(), now + c.by);
    // One millisecond before the earliest time nothing may go out; at the latest time the post
    // must, whatever wait was drawn.
    pump.Step(now + c.notBefore - milliseconds(1));
    EXPECT_EQ(rig.poster.posts.size(), 1u) << "retried too soon";
    pump.Step(now + c.by);
    EXPECT_EQ(rig.poster.posts.size(), 2u) << "not retried when due";
  }
}

TEST_F(ReportPumpTest, ARefusedTokenStopsThatServiceAloneAndKeepsItsReports) {
  for (long status : {401L, 403L}) {
    SCOPED_TRACE(status);
    PumpRig rig;
    for (const char* report : {"a1", "a2"}) rig.Add("analytics", report);
    for (const char* report : {"p1", "p2"}) rig.Add("publisher", report);
    rig.poster.answers = {Status(status), Status(200), Status(200)};
    ReportPump pump(rig.outbox, rig.poster, Endpoints({"analytics", "publisher"}), options, 7);
    test::LogCapture log;
    // The clock moves 600 s a step, 5400 s in all, so a service that was merely backing off would
    // have had time to post again.
    for (int i = 0; i < 10; ++i) pump.Step(now + seconds(i * 600));
    EXPECT_EQ(rig.Bodies(), (std::vector<std::string>{"a1", "p1", "p2"}));
    EXPECT_EQ(rig.outbox.Pending("analytics"), 2);
    EXPECT_EQ(rig.outbox.SetAsideCount("analytics"), 0);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
    // The largest time point stands for no retry planned: waiting would not mend a refused token.
    EXPECT_EQ(pump.NextRetry(), ReportPump::Clock::time_point::max());
  }
}

// Quitting: an answer that came still counts; a post cut short leaves its report for later.
TEST_F(ReportPumpTest, SettleTakesAnAnswerThatCameAndForgetsAPostCutShort) {
  struct Case {
    const char* name;
    std::optional<Answer> answer;
    int64_t pendingAfter;
  };
  const Case cases[] = {
      {"answered 200", Status(200), 0},
      {"cut short", Answer{false, 0, std::nullopt, "stopped"}, 1},
      {"still in flight", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PumpRig rig;
    rig.Add("analytics", "a1");
    ReportPump pump(rig.outbox, rig.poster, Endpoints({"analytics"}), options, 7);
    pump.Step(now);
    if (c.answer) rig.poster.answers.push_back(*c.answer);
    // In the last case the poster still has the post in flight; the pump must let go of it all the
    // same.
    pump.Settle(now);
    EXPECT_FALSE(pump.Posting());
    EXPECT_EQ(rig.outbox.Pending("analytics"), c.pendingAfter);
    EXPECT_EQ(pump.NextRetry(), ReportPump::Clock::time_point::max()) << "quitting is not the collector's failure";
  }
}

}  // namespace
}  // namespace lf
