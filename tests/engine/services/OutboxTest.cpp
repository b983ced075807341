/*
 * Checks the SQLite file that holds reports until they are sent: order per service, caps, groups,
 * and what happens when the file is damaged, altered or replaced by a link. Reports go in through
 * Add, are read with Next, and leave through Remove or are put by with SetAside. Several tests
 * open the file twice, as Game and as Sender, because the two connections share its contents but
 * not what each remembers. Others change the file behind the outbox's back, through raw bytes or a
 * separate SQLite connection, and then look for the .damaged file and the warnings.
 */
#include "engine/services/Outbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

class OutboxTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder.path() / Outbox::kFileName; }
  // The body is built from the id, so a1 is stored with {"id": "a1"}. The default cap of 100 is
  // above what the tests using it add, so nothing is dropped unless a test passes its own.
  static void Add(Outbox& outbox, const std::string& service, const std::string& id, int64_t cap = 100) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add(service, id, "{\"id\": \"" + id + "\"}", cap, dropped));
  }
  // Takes the service's reports out in order, removing each.
  static std::vector<std::string> Drain(Outbox& outbox, const std::string& service) {
    std::vector<std::string> ids;
    while (auto report = outbox.Next(service)) {
      ids.push_back(report->id);
      // Next keeps returning a report until it is removed, so going on after a failed Remove would
      // loop forever.
      if (!outbox.Remove(report->seq)) break;
    }
    return ids;
  }
  // Reports of 500 bytes, enough for the file to span several pages; closed, so all of it is
  // in the file itself.
  void MakeFileOfManyPages() const {
    Outbox outbox(File(), Outbox::Role::Game);
    int64_t dropped = 0;
    // The cap of 1000 keeps all 100 reports. Their bodies alone take 50,000 bytes, more than
    // twelve pages of 4096.
    for (int i = 0; i < 100; ++i)
      ASSERT_TRUE(outbox.Add("analytics", "a" + std::to_string(i), std::string(500, 'b'), 1000, dropped));
  }
  // Junk over every page after the first, which keeps the schema: the file still opens.
  void ScrambleAfterFirstPage() const {
    const auto size = std::filesystem::file_size(File());
    std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
    // 4096 bytes is SQLite's default page size, so writing starts at the second page. The loop
    // stops at the old size, and the file keeps its length.
    file.seekp(4096);
    for (auto at = std::uintmax_t{4096}; at < size; ++at) file.put(static_cast<char>(at * 7 + 3));
  }
  // Runs `sql` on the file through a connection of its own, as another program would.
  void Sql(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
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
  // An empty result, not an error, tells that nothing is left for the service.
  EXPECT_FALSE(outbox.Next("analytics"));
}

// The background writer adds what queued while it was busy as one group: the other connection
// sees none of it before the commit and all of it after, and the cap holds inside the group.
TEST_F(OutboxTest, AGroupsAddsAppearTogetherAtItsCommitAndTheCapHoldsWithinIt) {
  Outbox game(File(), Outbox::Role::Game);
  Outbox sender(File(), Outbox::Role::Sender);
  ASSERT_TRUE(game.BeginGroup());
  // With a cap of 3, a4 pushes out a1 and a5 pushes out a2, all before the commit.
  for (const char* id : {"a1", "a2", "a3", "a4", "a5"}) Add(game, "analytics", id, /*cap=*/3);
  EXPECT_EQ(sender.Pending("analytics"), 0);
  ASSERT_TRUE(game.CommitGroup());
  EXPECT_EQ(Drain(sender, "analytics"), (std::vector<std::string>{"a3", "a4", "a5"}));
  {
    // Goes out of scope with its group still open, as when the game ends in the middle of one.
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
    // Both reports were added in a row, so the seq after a1's belongs to a2.
    lastSeq = outbox.Next("analytics")->seq + 1;
    outbox.Remove(lastSeq);  // the newest goes; its seq must not come back
  }
  Outbox reopened(File(), Outbox::Role::Game);
  Add(reopened, "analytics", "a3");
  EXPECT_EQ(Drain(reopened, "analytics"), (std::vector<std::string>{"a1", "a3"}));
  // The table is empty by now, so numbering by the highest row present would start over. With seqs
  // 1 and 2 at first, a3 gets 3 and a4 gets 4, above the removed 2.
  Add(reopened, "analytics", "a4");
  EXPECT_GT(reopened.Next("analytics")->seq, lastSeq);
}

TEST_F(OutboxTest, ASetAsideReportIsKeptAndCountedButNotNext) {
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "analytics", "a1");
  Add(outbox, "analytics", "a2");
  // Next returns a1 here. From then on it no longer counts as pending, and draining passes it by
  // without removing it.
  ASSERT_TRUE(outbox.SetAside(outbox.Next("analytics")->seq));
  EXPECT_EQ(outbox.Pending("analytics"), 1);
  EXPECT_EQ(outbox.SetAsideCount("analytics"), 1);
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a2"}));
  EXPECT_EQ(outbox.SetAsideCount("analytics"), 1);
}

TEST_F(OutboxTest, TheCapDropsTheOldestOfThatServiceOnly) {
  Outbox outbox(File(), Outbox::Role::Game);
  // This report is older than the analytics ones, so a cap counted over all services would drop it
  // first.
  Add(outbox, "publisher", "p1", 3);
  int64_t droppedInAll = 0;
  for (int i = 1; i <= 5; ++i) {
    int64_t dropped = 0;
    ASSERT_TRUE(outbox.Add("analytics", "a" + std::to_string(i), "{}", 3, dropped));
    droppedInAll += dropped;
  }
  // a4 drops a1 and a5 drops a2; the first three fit.
  EXPECT_EQ(droppedInAll, 2);
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a3", "a4", "a5"}));
  EXPECT_EQ(Drain(outbox, "publisher"), (std::vector<std::string>{"p1"}));
}

TEST_F(OutboxTest, PastALargeCapAHundredthMoreGoesSoTheNextAddsDropNothing) {
  Outbox outbox(File(), Outbox::Role::Game);
  std::vector<int64_t> dropsPerAdd;
  // The 101st add goes one over the cap and drops that one plus 100 / 100 = 1 more, leaving 99.
  // The 102nd brings the count back to 100 and drops nothing.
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
    // The game's connection last knew of three reports and did not see the sender remove them.
    // Trusting that number, it would take a4 for a fourth report and drop one.
    ASSERT_TRUE(game.Add("analytics", "a" + std::to_string(i), "{}", 3, dropped));
    EXPECT_EQ(dropped, 0) << "a" << i;
  }
  EXPECT_EQ(Drain(sender, "analytics"), (std::vector<std::string>{"a4", "a5", "a6"}));
}

TEST_F(OutboxTest, ADamagedFileIsMovedAsideAndANewOneStarts) {
  // Text without an SQLite header, so the file cannot be read as a database at all.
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
  // The parent folder does not exist, so no file can be created there. The single warning comes
  // from opening; the failing calls after it add none.
  Outbox outbox(folder.path() / "missing" / Outbox::kFileName, Outbox::Role::Game);
  int64_t dropped = 0;
  EXPECT_FALSE(outbox.IsOpen());
  EXPECT_FALSE(outbox.Add("analytics", "a1", "{}", 10, dropped));
  EXPECT_FALSE(outbox.Next("analytics"));
  EXPECT_FALSE(outbox.Remove(1));
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
}

// A link in place of the file or of a side file would make the outbox write where it points:
// into another program's database, or a new file outside the data folder.
TEST_F(OutboxTest, ALinkInPlaceOfTheFileOrASideFileIsRefusedAndItsTargetLeftAlone) {
  TempFolder outside;
  const std::filesystem::path foreign = outside.path() / "save.db";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::filesystem::path target;
  };
  const Case cases[] = {
      {"the file, to a missing file outside",
       [&] { std::filesystem::create_symlink(outside.path() / "made.db", File()); }, outside.path() / "made.db"},
      {"the file, to another program's database",
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(foreign.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::filesystem::create_symlink(foreign, File());
       },
       foreign},
      {"the WAL, to a missing file outside",
       [&] {
         { Outbox made(File(), Outbox::Role::Game); }
         // An outbox was opened and closed just before, so the main file is genuine and only the
         // WAL is a link.
         std::filesystem::create_symlink(outside.path() / "made-wal", File().string() + "-wal");
       },
       outside.path() / "made-wal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a link deletes the link itself and not its target, so the files outside stay as
    // they are.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(File().string() + suffix);
    c.make();
    const bool existed = std::filesystem::exists(c.target);
    // The time and size are taken before opening, to compare with afterwards. A target that was
    // missing must still be missing then.
    const auto before = existed ? std::filesystem::last_write_time(c.target) : std::filesystem::file_time_type{};
    const auto sizeBefore = existed ? std::filesystem::file_size(c.target) : 0;
    test::LogCapture log;
    {
      Outbox outbox(File(), Outbox::Role::Game);
      EXPECT_FALSE(outbox.IsOpen());
      int64_t dropped = 0;
      EXPECT_FALSE(outbox.Add("analytics", "a1", "{}", 10, dropped));
      // The sender's role must refuse the link as well, since either connection could be the first
      // to open the file.
      Outbox sender(File(), Outbox::Role::Sender);
      EXPECT_FALSE(sender.IsOpen());
    }
    EXPECT_EQ(std::filesystem::exists(c.target), existed);
    if (existed) {
      EXPECT_EQ(std::filesystem::last_write_time(c.target), before);
      EXPECT_EQ(std::filesystem::file_size(c.target), sizeBefore);
    }
    EXPECT_EQ(log.Count(Log::Level::Warning), 2u) << "one line for each connection";
    EXPECT_TRUE(log.Mentions("symbolic link"));
  }
}

// A file that opens but is not what the outbox made: its pages are damaged, or its schema
// holds something that would change what the outbox's statements do.
TEST_F(OutboxTest, AFileThatFailsItsCheckAtOpenIsMovedAside) {
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"pages after the first scrambled", [&] {
         MakeFileOfManyPages();
         ScrambleAfterFirstPage();
       }},
      {"a trigger that empties the table", [&] {
         MakeFileOfManyPages();
         // With this trigger in place an added report would vanish at once although the insert
         // succeeds.
         Sql("CREATE TRIGGER gone AFTER INSERT ON reports BEGIN DELETE FROM reports; END");
       }},
      {"a header that SQLite opens for reading only", [&] {
         MakeFileOfManyPages();
         std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(18);  // the file format's write version
         file.put(3);
       }},
      {"a unique index in place of ours", [&] {
         { Outbox empty(File(), Outbox::Role::Game); }
         // Has the name the outbox uses, so a check by name alone would accept it. Being unique on
         // service, it would refuse a service's second report.
         Sql("DROP INDEX reports_by_service; CREATE UNIQUE INDEX reports_by_service ON reports(service)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The .damaged file of the case before goes too, otherwise its existence below would prove
    // nothing.
    for (const char* suffix : {"", "-wal", "-shm", ".damaged"}) std::filesystem::remove(File().string() + suffix);
    c.make();
    test::LogCapture log;
    Outbox outbox(File(), Outbox::Role::Game);
    ASSERT_TRUE(outbox.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged"));
    // The new file starts empty; reports in the one moved aside are not carried over.
    EXPECT_EQ(outbox.Pending("analytics"), 0);
    Add(outbox, "analytics", "new");
    // A second report of the same service is what a unique index on service would reject.
    Add(outbox, "analytics", "newer");
    EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"new", "newer"}));
    EXPECT_TRUE(log.Mentions("damaged", Log::Level::Warning));
  }
}

// The sender's connection meets the damage: it moves the file aside, and the game's connection
// follows to the new file, so new reports still go out.
TEST_F(OutboxTest, DamageMetAfterOpeningIsMovedAsideAndNewReportsGoOn) {
  MakeFileOfManyPages();
  // Opened before the pages are scrambled, so the check at opening finds nothing wrong and this
  // connection holds the file that is moved later.
  Outbox game(File(), Outbox::Role::Game);
  ASSERT_TRUE(game.IsOpen());
  ScrambleAfterFirstPage();
  test::LogCapture log;
  Outbox sender(File(), Outbox::Role::Sender);
  EXPECT_FALSE(sender.Next("analytics"));
  EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged"));
  // The game's connection still belongs to the moved file. Unless it notices the change, this
  // report would land there and the sender would never see it.
  Add(game, "analytics", "new");
  EXPECT_EQ(Drain(sender, "analytics"), (std::vector<std::string>{"new"}));
  EXPECT_TRUE(log.Mentions("damaged", Log::Level::Warning));
}

TEST_F(OutboxTest, AReportThatFailsItsChecksumIsSetAsideNotHandedOut) {
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "analytics", "a1");
  Add(outbox, "analytics", "a2");
  Add(outbox, "analytics", "a3");
  Sql(R"(UPDATE reports SET body = '{"id": "altered"}' WHERE id = 'a1')");
  // Only the id changes here and only the body above, so the checksum has to cover both.
  Sql(R"(UPDATE reports SET id = 'a2-altered' WHERE id = 'a2')");
  test::LogCapture log;
  // A single drain passes over a1 and a2, setting both aside with a warning, and still reaches a3.
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"a3"}));
  EXPECT_EQ(outbox.SetAsideCount("analytics"), 2);
  EXPECT_EQ(log.Count(Log::Level::Warning), 2u);
  EXPECT_TRUE(log.Mentions("checksum"));
}

TEST_F(OutboxTest, AFileFromBeforeChecksumsKeepsItsReports) {
  // The schema exactly as the outbox wrote it then.
  Sql("CREATE TABLE IF NOT EXISTS reports( seq INTEGER PRIMARY KEY AUTOINCREMENT, service TEXT NOT NULL,"
      " id TEXT NOT NULL, body TEXT NOT NULL, setAside INTEGER NOT NULL DEFAULT 0);"
      "CREATE INDEX IF NOT EXISTS reports_by_service ON reports(service, setAside, seq);"
      "INSERT INTO reports(service, id, body) VALUES('analytics', 'old1', '{}'), ('analytics', 'old2', '{}');");
  test::LogCapture log;
  Outbox outbox(File(), Outbox::Role::Game);
  Add(outbox, "analytics", "new");
  // The old rows carry no checksum and must be handed out, not set aside as altered. They also
  // keep their place before the new report.
  EXPECT_EQ(Drain(outbox, "analytics"), (std::vector<std::string>{"old1", "old2", "new"}));
  // Opening a file with the older schema is not damage, so nothing is logged.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace lf
