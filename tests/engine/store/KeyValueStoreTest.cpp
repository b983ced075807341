#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "StoreFiles.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

using test::AsideFiles;
using test::ReadBytes;
using test::WriteBytes;

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Runs SQL on a database file directly, as another program would.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
  char* error = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, nullptr, nullptr, &error)) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Runs the store_probe program on `dir` in a process of its own; `output` is what it printed.
ProcessRun RunProbe(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {LANEFIRE_STORE_PROBE, dir.string()});
  return RunProcess(std::move(args), STDOUT_FILENO);
}

class KeyValueStoreTest : public testing::Test {
 protected:
  fs::path File() const { return folder.path() / KeyValueStore::kFileName; }

  // A saved store with the given entries, closed again.
  void SaveEntries(const std::vector<std::pair<std::string, int>>& entries) {
    KeyValueStore store(folder.path());
    for (const auto& [key, value] : entries) store.SetInt(key, value);
    ASSERT_TRUE(store.Save());
  }

  TempFolder folder;
};

TEST_F(KeyValueStoreTest, SavedValuesSurviveReopen) {
  {
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("MoneyTotal"));
    store.SetInt("MoneyTotal", 5);
    store.SetInt("MoneyTotal", 250);  // the last write wins
    store.SetInt("Lowest", INT_MIN);
    store.SetInt("Highest", INT_MAX);
    store.SetInt("Zero", 0);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasPendingWrites());
  }
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(250, reopened.GetInt("MoneyTotal", -1));
  EXPECT_EQ(INT_MIN, reopened.GetInt("Lowest", -1));
  EXPECT_EQ(INT_MAX, reopened.GetInt("Highest", -1));
  EXPECT_TRUE(reopened.HasKey("Zero"));
  EXPECT_EQ(0, reopened.GetInt("Zero", -1));
  EXPECT_FALSE(reopened.HasKey("Absent"));
  EXPECT_EQ(-7, reopened.GetInt("Absent", -7));
}

TEST_F(KeyValueStoreTest, WritesReachTheFileOnlyAtSave) {
  SaveEntries({{"Level", 3}});
  {
    KeyValueStore store(folder.path());
    store.SetInt("Level", 4);
    store.SetInt("Gen", 0);
    // Reads see the pending writes at once.
    EXPECT_EQ(4, store.GetInt("Level", 0));
    EXPECT_TRUE(store.HasKey("Gen"));
    EXPECT_TRUE(store.HasPendingWrites());
  }
  // Closed without a save: the file still holds the last save point.
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(3, reopened.GetInt("Level", 0));
  EXPECT_FALSE(reopened.HasKey("Gen"));
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFileAtSave) {
  SaveEntries({{"Level", 3}, {"MoneyTotal", 90}});
  {
    KeyValueStore store(folder.path());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(1, store.GetInt("Level", 1));
  }
  {
    // Not saved: nothing was deleted.
    KeyValueStore store(folder.path());
    EXPECT_EQ(90, store.GetInt("MoneyTotal", 0));
    store.SetInt("Level", 8);
    store.DeleteAll();
    store.SetInt("FirstLaunch", 0);  // a write after the reset survives it
    EXPECT_TRUE(store.Save());
  }
  KeyValueStore reopened(folder.path());
  EXPECT_FALSE(reopened.HasKey("Level"));
  EXPECT_FALSE(reopened.HasKey("MoneyTotal"));
  EXPECT_EQ(0, reopened.GetInt("FirstLaunch", 1));
}

TEST_F(KeyValueStoreTest, KeysAreStoredVerbatim) {
  const std::vector<std::string> keys = {
      "it's",   "say \"hi\"",      "x'); DROP TABLE kv; --", "%", "_", "?1", "", " Level", "level",
      "Größe", std::string("a\0b", 3), "a"};
  {
    KeyValueStore store(folder.path());
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore reopened(folder.path());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(static_cast<int>(i) + 100, reopened.GetInt(keys[i], -1)) << "key #" << i;
  }
  EXPECT_FALSE(reopened.HasKey("Level"));
  EXPECT_FALSE(reopened.HasKey("it"));
}

TEST_F(KeyValueStoreTest, AnotherProcessSeesSavedValuesOnly) {
  KeyValueStore store(folder.path());
  store.SetInt("Level", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("Level", 2);  // pending in this process only

  ProcessRun read = RunProbe(folder.path(), {"get", "Level", "-1"});
  EXPECT_EQ(0, read.exitCode);
  EXPECT_EQ("1\n", read.output);

  // And the other way round, while this process keeps its file open.
  ProcessRun write = RunProbe(folder.path(), {"set", "Gen", "0"});
  EXPECT_EQ(0, write.exitCode);
  EXPECT_EQ(2, store.GetInt("Level", -1));
  ASSERT_TRUE(store.Save());
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(0, reopened.GetInt("Gen", 1));
  EXPECT_EQ(2, reopened.GetInt("Level", -1));
}

TEST_F(KeyValueStoreTest, ASaveThatReturnedSurvivesAKilledProcess) {
  SaveEntries({{"PlayedLevels", 4}});
  ProcessRun run = RunProbe(folder.path(), {"set-and-die", "PlayedLevels", "5"});
  ASSERT_EQ(SIGKILL, run.signal) << "the probe could not save (exit " << run.exitCode << ")";
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(5, reopened.GetInt("PlayedLevels", 0));
}

TEST_F(KeyValueStoreTest, EntriesOfOtherTypesReadAsAbsent) {
  SaveEntries({{"Good", 5}});
  RunSql(File(), "INSERT INTO kv VALUES('Text', 'abc'), ('Real', 1.5), ('Huge', 1099511627776), (X'4C6576656C', 8)");
  testing::internal::CaptureStderr();
  KeyValueStore store(folder.path());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(5, store.GetInt("Good", 0));
  for (const char* key : {"Text", "Real", "Huge", "Level"}) EXPECT_FALSE(store.HasKey(key)) << key;
  EXPECT_EQ(1, LineCount(log)) << log;
  EXPECT_NE(std::string::npos, log.find(File().string())) << log;
  EXPECT_TRUE(AsideFiles(folder.path()).empty());
}

// A saved store whose database header then gets `value` at `offset`.
void SaveWithHeaderByte(const fs::path& file, size_t offset, char value) {
  {
    KeyValueStore store(file.parent_path());
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), offset);
  bytes[offset] = value;
  WriteBytes(file, bytes);
}

struct DamagedFile {
  const char* name;
  std::function<void(KeyValueStoreTest& test, const fs::path& file)> make;
};

void PrintTo(const DamagedFile& damaged, std::ostream* os) { *os << damaged.name; }

class DamagedFileTest : public KeyValueStoreTest, public testing::WithParamInterface<DamagedFile> {};

const DamagedFile kDamagedFiles[] = {
    {"TruncatedDatabase",
     [](KeyValueStoreTest&, const fs::path& file) {
       {
         // Enough entries to fill several pages, so that the cut loses some of them.
         KeyValueStore store(file.parent_path());
         for (int i = 0; i < 400; ++i) store.SetInt("entry with a longish name " + std::to_string(i), i);
         ASSERT_TRUE(store.Save());
       }
       std::string bytes = ReadBytes(file);
       ASSERT_GT(bytes.size(), 8192u);
       WriteBytes(file, bytes.substr(0, bytes.size() / 2));
     }},
    {"Garbage",
     [](KeyValueStoreTest&, const fs::path& file) {
       std::string bytes;
       uint32_t x = 12345;
       for (int i = 0; i < 8192; ++i) {
         x = x * 1664525u + 1013904223u;
         bytes.push_back(static_cast<char>(x >> 24));
       }
       WriteBytes(file, bytes);
       WriteBytes(file.string() + "-wal", bytes.substr(0, 600));
     }},
    {"DamagedKeyIndex",
     [](KeyValueStoreTest&, const fs::path& file) {
       {
         KeyValueStore store(file.parent_path());
         for (int i = 10; i < 30; ++i) store.SetInt("Level " + std::to_string(i), i);
         ASSERT_TRUE(store.Save());
       }
       // The index of keys is the one page of its own; its last key gets a letter raised, so the
       // index stays in order and well formed but no longer matches the table. A quick check does
       // not compare the two, and the next save would then write a second row for that key.
       sqlite3* db = nullptr;
       ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
       sqlite3_stmt* stmt = nullptr;
       sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'kv'", -1, &stmt,
                          nullptr);
       ASSERT_EQ(SQLITE_ROW, sqlite3_step(stmt));
       const size_t indexPage = static_cast<size_t>(sqlite3_column_int(stmt, 0));
       sqlite3_finalize(stmt);
       sqlite3_close(db);
       std::string bytes = ReadBytes(file);
       const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
       const size_t start = (indexPage - 1) * pageSize;
       size_t at = bytes.find("Level 29", start);
       ASSERT_LT(at, start + pageSize);
       bytes[at + 7] = ':';
       WriteBytes(file, bytes);
     }},
    {"TextFile", [](KeyValueStoreTest&, const fs::path& file) { WriteBytes(file, "Level=3\nMoneyTotal=90\n"); }},
    // Not a database this store wrote: even an empty one starts with a page.
    {"EmptyFile", [](KeyValueStoreTest&, const fs::path& file) { WriteBytes(file, ""); }},
    // The store never leaves saves in a -wal next to an empty file: its first page comes first.
    {"EmptyFileWithAJournalAndAWal",
     [](KeyValueStoreTest&, const fs::path& file) {
       WriteBytes(file, "");
       WriteBytes(file.string() + "-journal", "");
       WriteBytes(file.string() + "-wal", std::string(600, '\x37'));
     }},
    {"OneByte", [](KeyValueStoreTest&, const fs::path& file) { WriteBytes(file, "S"); }},
    {"ForeignLayout",
     [](KeyValueStoreTest&, const fs::path& file) {
       RunSql(file, "CREATE TABLE kv(name TEXT, amount TEXT); INSERT INTO kv VALUES('Level', 'three');");
     }},
    // A write version above 2 makes SQLite open the file for reading only, without an error.
    {"ReadOnlyWriteVersion", [](KeyValueStoreTest&, const fs::path& file) { SaveWithHeaderByte(file, 18, 3); }},
    // A schema format number past the ones SQLite knows: "unsupported file format".
    {"UnsupportedFileFormat", [](KeyValueStoreTest&, const fs::path& file) { SaveWithHeaderByte(file, 47, 5); }},
    {"KvIsAView",
     [](KeyValueStoreTest&, const fs::path& file) {
       RunSql(file, "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER NOT NULL); CREATE VIEW kv AS SELECT * FROM t;");
     }},
};

TEST_P(DamagedFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
  GetParam().make(*this, File());
  const std::string original = ReadBytes(File());
  const bool hadWal = fs::exists(File().string() + "-wal");
  const std::string originalWal = hadWal ? ReadBytes(File().string() + "-wal") : "";

  testing::internal::CaptureStderr();
  KeyValueStore store(folder.path());
  std::string log = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_FALSE(store.HasKey("entry with a longish name 0"));
  EXPECT_FALSE(store.HasKey("Level 10"));
  EXPECT_EQ(1, LineCount(log)) << log;
  EXPECT_NE(std::string::npos, log.find(File().string())) << log;

  std::vector<fs::path> aside = AsideFiles(folder.path());
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(std::string::npos, log.find(aside[0].string())) << log;
  EXPECT_EQ(original, ReadBytes(aside[0])) << "the damaged file must be kept as it was";
  if (hadWal) {
    ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));
    EXPECT_EQ(originalWal, ReadBytes(aside[0].string() + "-wal"));
  }
  EXPECT_FALSE(fs::exists(File().string() + "-wal"));

  // The store goes on in a fresh file; the damaged one stays where it was put.
  store.SetInt("Level", 2);
  ASSERT_TRUE(store.Save());
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(2, reopened.GetInt("Level", 0));
  EXPECT_EQ(original, ReadBytes(aside[0]));
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, DamagedFileTest, testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A first save killed before it wrote a page leaves an empty save.db beside a journal, empty or
// with its header only: nothing was saved, so it is an empty store, not a damaged one.
TEST_F(KeyValueStoreTest, EmptyFileOfAStoppedFirstSaveIsAnEmptyStore) {
  struct Case {
    const char* name;
    std::string journal;
  };
  const Case cases[] = {{"EmptyJournal", ""}, {"JournalHeaderOnly", std::string(512, '\0')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    WriteBytes(File(), "");
    WriteBytes(File().string() + "-journal", c.journal);
    testing::internal::CaptureStderr();
    {
      KeyValueStore store(folder.path());
      EXPECT_FALSE(store.HasKey("Level"));
      store.SetInt("Level", 2);
      EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(AsideFiles(folder.path()).empty());
    KeyValueStore reopened(folder.path());
    EXPECT_EQ(2, reopened.GetInt("Level", 0));
  }
}

// A rollback journal beside the file is a save that was cut short, and SQLite plays it back when
// the file is first read. Here the journal says the file was empty before that save, and the cut
// save had got as far as a header with incremental vacuum on: played back and saved through the
// same connection, SQLite writes the stale header fields into a file that then fails its check.
TEST_F(KeyValueStoreTest, JournalOfACutShortSaveIsPlayedBackBeforeAnySave) {
  SaveEntries({{"Level", 3}});
  std::string bytes = ReadBytes(File());
  bytes[67] = 1;  // incremental vacuum
  WriteBytes(File(), bytes);
  std::string journal(512, '\0');
  const unsigned char header[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7,  // magic
                                  0, 0, 0, 0,                                      // pages in it
                                  0x12, 0x34, 0x56, 0x78,                          // checksum nonce
                                  0, 0, 0, 0,                                      // pages before the save
                                  0, 0, 0x02, 0,                                   // sector size
                                  0, 0, 0x10, 0};                                  // page size
  journal.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
  WriteBytes(File().string() + "-journal", journal);

  testing::internal::CaptureStderr();
  {
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("Level")) << "the journal takes the file back to before its first save";
    store.SetInt("Level", 4);
    EXPECT_TRUE(store.Save());
  }
  KeyValueStore reopened(folder.path());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(4, reopened.GetInt("Level", 0));
  EXPECT_TRUE(AsideFiles(folder.path()).empty());
}

// Writes fail the way a full disk fails them: past a file size limit of 0 bytes.
class FullDisk {
 public:
  FullDisk() {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit none = previous_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(KeyValueStoreTest, FailedSaveKeepsValuesAndTheFile) {
  KeyValueStore store(folder.path());
  store.SetInt("MoneyTotal", 10);
  ASSERT_TRUE(store.Save());

  store.SetInt("MoneyTotal", 20);
  store.SetInt("CurrentHealth", 3);
  bool saved;
  {
    FullDisk full;
    saved = store.Save();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(20, store.GetInt("MoneyTotal", 0));
  EXPECT_EQ(3, store.GetInt("CurrentHealth", 0));
  EXPECT_TRUE(store.HasPendingWrites());
  {
    KeyValueStore other(folder.path());
    EXPECT_EQ(10, other.GetInt("MoneyTotal", 0)) << "the last good save must be intact";
    EXPECT_FALSE(other.HasKey("CurrentHealth"));
  }

  // Once there is room again, the next save takes everything still pending.
  ASSERT_TRUE(store.Save());
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(20, reopened.GetInt("MoneyTotal", 0));
  EXPECT_EQ(3, reopened.GetInt("CurrentHealth", 0));
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderRefusesSavesButKeepsValues) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  SaveEntries({{"Level", 3}});
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    KeyValueStore store(folder.path());
    EXPECT_EQ(3, store.GetInt("Level", 0));
    store.SetInt("Level", 4);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, LineCount(log)) << log;
    EXPECT_NE(std::string::npos, log.find(File().string())) << log;
    EXPECT_EQ(4, store.GetInt("Level", 0));
  }
  fs::permissions(folder.path(), fs::perms::owner_all);
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(3, reopened.GetInt("Level", 0));
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderWithoutAFileSavesOnceWritable) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  KeyValueStore store(folder.path());
  store.SetInt("Gen", 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, LineCount(log)) << log;
  EXPECT_EQ(0, store.GetInt("Gen", 1));

  fs::permissions(folder.path(), fs::perms::owner_all);
  ASSERT_TRUE(store.Save());
  KeyValueStore reopened(folder.path());
  EXPECT_EQ(0, reopened.GetInt("Gen", 1));
}

// A file that is there but cannot be read may hold good progress: it is neither moved nor
// written over.
struct UnreachableFile {
  const char* name;
  bool needsNonRoot;
  std::function<void(const fs::path& file)> make;
};

void PrintTo(const UnreachableFile& unreachable, std::ostream* os) { *os << unreachable.name; }

class UnreachableFileTest : public KeyValueStoreTest, public testing::WithParamInterface<UnreachableFile> {};

const UnreachableFile kUnreachableFiles[] = {
    {"NoReadPermission", true, [](const fs::path& file) { fs::permissions(file, fs::perms::none); }},
    {"FolderInItsPlace", false,
     [](const fs::path& file) {
       fs::remove(file);
       fs::create_directory(file);
       WriteBytes(file / "keep", "progress");
     }},
};

TEST_P(UnreachableFileTest, IsLeftAloneAndNeverWrittenOver) {
  if (GetParam().needsNonRoot && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  SaveEntries({{"Level", 3}});
  GetParam().make(File());

  testing::internal::CaptureStderr();
  KeyValueStore store(folder.path());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, LineCount(log)) << log;
  EXPECT_NE(std::string::npos, log.find(File().string())) << log;
  EXPECT_FALSE(store.HasKey("Level"));

  store.SetInt("Level", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, store.GetInt("Level", 0));
  EXPECT_TRUE(AsideFiles(folder.path()).empty());

  fs::permissions(File(), fs::perms::owner_all);
  if (fs::is_regular_file(File())) {
    KeyValueStore reopened(folder.path());
    EXPECT_EQ(3, reopened.GetInt("Level", 0));
  } else {
    EXPECT_EQ("progress", ReadBytes(File() / "keep"));
  }
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, UnreachableFileTest, testing::ValuesIn(kUnreachableFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A save.db that is a symbolic link is not followed: whatever it points to is neither read nor
// written, whether that is another store, a file of the player's or nothing yet.
TEST_F(KeyValueStoreTest, SymbolicLinkIsNotFollowed) {
  struct Case {
    const char* name;
    bool targetIsAStore;
  };
  for (const Case& c : {Case{"ToAStore", true}, Case{"ToNothing", false}}) {
    TempFolder elsewhere;
    const fs::path target = elsewhere.path() / KeyValueStore::kFileName;
    if (c.targetIsAStore) {
      KeyValueStore other(elsewhere.path());
      other.SetInt("Level", 3);
      ASSERT_TRUE(other.Save());
    }
    const std::string before = c.targetIsAStore ? ReadBytes(target) : "";
    fs::remove(File());
    fs::create_symlink(target, File());

    testing::internal::CaptureStderr();
    KeyValueStore store(folder.path());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, LineCount(log)) << c.name << ": " << log;
    EXPECT_NE(std::string::npos, log.find("symbolic link")) << c.name << ": " << log;
    EXPECT_FALSE(store.HasKey("Level")) << c.name;

    store.SetInt("Level", 9);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Save()) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.targetIsAStore, fs::exists(target)) << c.name;
    if (c.targetIsAStore) {
      EXPECT_EQ(before, ReadBytes(target)) << c.name;
    }
    EXPECT_FALSE(fs::exists(target.string() + "-wal")) << c.name;
    EXPECT_TRUE(fs::is_symlink(File())) << c.name;
  }
}

TEST(KeyValueStoreInMemory, WorksWithoutAFile) {
  KeyValueStore store;
  EXPECT_TRUE(store.FilePath().empty());
  store.SetInt("Level", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasPendingWrites());
  EXPECT_EQ(2, store.GetInt("Level", 0));
  store.DeleteAll();
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasKey("Level"));
}

}  // namespace
}  // namespace lf
