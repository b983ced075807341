#include "engine/services/Outbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

class OutboxTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder.path() / Outbox::kFileName; }
  static void Add(Outbox& outbox, const std::string& service, const std::string& id, int64_t cap = 100) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add(service, id, "{\"id\": \"" + id + "\"}", cap, dropped));
  }
  // Takes the service's reports out in order, removing each.
  static std::vector<std::string> Drain(Outbox& outbox, const std::string& service) {
    std::vector<std::string> ids;
    while (auto report = outbox.Next(service)) {
      ids.push_back(report->id);
      if (!outbox.Remove(report->seq)) break;
    }
    return ids;
  }
  TempFolder folder;
};

TEST_F(OutboxTest, EachServiceComesOutInTheOrderAddedAndOnlyRemovalTakesAReportOut) {
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "analytics", "a1");
  Add(outbox, "publisher", "p1");
  Add(outbox, "analytics", "a2");
  EXPECT_EQ(outbox.Next("analytics")->id, "a1");
  EXPECT_EQ(outbox.Next("analytics")->id, "a1") << "reading does not take a report out";
  EXPECT_EQ(outbox.Next("analytics")->body, R"({"id": "a1"})");
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(Drain(outbox, "publisher"), (std::vector<std::string>{"p1"}));
  EXPECT_FALSE(outbox.Next("analytics"));
}

// The background writer adds what queued while it was busy as one group: the other connection
// sees none of it before the commit and all of it after, and the cap holds inside the group.
TEST_F(OutboxTest, AGroupsAddsAppearTogetherAtItsCommitAndTheCapHoldsWithinIt) {
  Outbox game(File(), Outbox::Role::Game);
  Outbox sender(File(), Outbox::Role::Sender);
  ASSERT_TRUE(game.BeginGroup());
  for (const char* id : {"a1", "a2", "a3", "a4", "a5"}) Add(game, "analytics", id, /*cap=*/3);
  EXPECT_EQ(sender.Pending("analytics"), 0);
  ASSERT_TRUE(game.CommitGroup());
  EXPECT_EQ(Drain(sender, "analytics"), (std::vector<std::string>{"a3", "a4", "a5"}));
  {
    Outbox cutShort(File(), Outbox::Role::Game);
    ASSERT_TRUE(cutShort.BeginGroup());
    Add(cutShort, "analytics", "a6");
  }
  EXPECT_EQ(sender.Pending("analytics"), 0) << "a group that never committed leaves nothing";
}

TEST_F(OutboxTest, ReportsSurviveReopeningAndSeqIsNeverReused) {
  int64_t lastSeq = 0;
  {
    Outbox outbox(File(), Outbox::Role::Game);
    Add(outbox, "analytics", "a1");
    Add(outbox, "analytics", "a2");
    lastSeq = outbox.Next("analytics")->seq + 1;
    outbox.Remove(lastSeq);  // the newest goes; its seq must not come back
  }
  Outbox reopened(File(), Outbox::Role::Game);
  Add(reopened, "analytics", "a3");
  EXPECT_EQ(Drain(reopened, "analytics"), (std::vector<std::string>{"a1", "a3"}));
  Add(reopened, "analytics", "a4");
  EXPECT_GT(reopened.Next("analytics")->seq, lastSeq);
}

TEST_F(OutboxTest, ASetAsideReportIsKeptAndCountedButNotNext) {
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "analytics", "a1");
  Add(outbox, "analytics", "a2");
  ASSERT_TRUE(outbox.SetAside(outbox.Next("analytics")->seq));
  EXPECT_EQ(outbox.Pending("analytics"), 1);
  EXPECT_EQ(outbox.SetAsideCount("analytics"), 1);
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a2"}));
  EXPECT_EQ(outbox.SetAsideCount("analytics"), 1);
}

TEST_F(OutboxTest, TheCapDropsTheOldestOfThatServiceOnly) {
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "publisher", "p1", 3);
  int64_t droppedInAll = 0;
  for (int i = 1; i <= 5; ++i) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add("analytics", "a" + std::to_string(i), "{}", 3, dropped));
    droppedInAll += dropped;
  }
  EXPECT_EQ(droppedInAll, 2);
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a3", "a4", "a5"}));
  EXPECT_EQ(Drain(outbox, "publisher"), (std::vector<std::string>{"p1"}));
}

TEST_F(OutboxTest, PastALargeCapAHundredthMoreGoesSoTheNextAddsDropNothing) {
  Outbox outbox(File(), Outbox::Role::Game);
  std::vector<int64_t> dropsPerAdd;
  for (int i = 1; i <= 102; ++i) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add("analytics", "a" + std::to_string(i), "{}", 100, dropped));
    if (dropped > 0) dropsPerAdd.push_back(dropped);
  }
  EXPECT_EQ(dropsPerAdd, (std::vector<int64_t>{2}));
  EXPECT_EQ(outbox.Pending("analytics"), 100);
  EXPECT_EQ(outbox.Next("analytics")->id, "a3");
}

// The adding connection counts lazily; removals by another connection must not make it drop
// reports that fit under the cap.
TEST_F(OutboxTest, RemovalsThroughASecondConnectionLeaveRoomUnderTheCap) {
  Outbox game(File(), Outbox::Role::Game);
  Outbox sender(File(), Outbox::Role::Sender);
  for (int i = 1; i <= 3; ++i) Add(game, "analytics", "a" + std::to_string(i), 3);
  EXPECT_EQ(Drain(sender, "analytics").size(), 3u);
  int64_t dropped = 0;
  for (int i = 4; i <= 6; ++i) {
    ASSERT_TRUE(game.Add("analytics", "a" + std::to_string(i), "{}", 3, dropped));
    EXPECT_EQ(dropped, 0) << "a" << i;
  }
  EXPECT_EQ(Drain(sender, "analytics"), (std::vector<std::string>{"a4", "a5", "a6"}));
}

TEST_F(OutboxTest, ADamagedFileIsMovedAsideAndANewOneStarts) {
  std::ofstream(File()) << std::string(8192, 'x');
  test::LogCapture log;
  Outbox outbox(File(), Outbox::Role::Game);
  ASSERT_TRUE(outbox.IsOpen());
  Add(outbox, "analytics", "a1");
  EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged"));
  EXPECT_TRUE(log.Mentions("damaged", Log::Level::Warning));
}

TEST_F(OutboxTest, AnUnusableFileIsLoggedAndEveryCallFailsSafely) {
  test::LogCapture log;
  Outbox outbox(folder.path() / "missing" / Outbox::kFileName, Outbox::Role::Game);
  int64_t dropped = 0;
  EXPECT_FALSE(outbox.IsOpen());
  EXPECT_FALSE(outbox.Add("analytics", "a1", "{}", 10, dropped));
  EXPECT_FALSE(outbox.Next("analytics"));
  EXPECT_FALSE(outbox.Remove(1));
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
}

}  // namespace
}  // namespace lf
