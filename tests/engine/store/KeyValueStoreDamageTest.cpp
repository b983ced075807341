// A real save file damaged every way a cut can damage it, and by a few hundred random byte
// changes, opened by the store in this process. SQLite itself, on a copy, is the judge of each
// file: one it cannot read, whose check fails or whose header allows reading only (a write
// version above 2, which SQLite opens without a word) must be set aside with its bytes and reported;
// one it reads exactly as saved must be kept with every entry; one it reads differently with no
// sign of damage (a changed digit of a value) may go either way, but a kept one must read as
// SQLite reads it, never half.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StoreFiles.h"
#include "engine/store/KeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using test::AsideFiles;
using test::ReadBytes;
using test::WriteBytes;

using Entries = std::map<std::string, int, std::less<>>;

// The keys a player's store holds after some play.
const Entries kSavedGame = {
    {"Level", 7},           {"SectionNumber", 2},   {"FirstLaunch", 0},  {"MaxHealth", 4},
    {"WeaponUpgradeLevel", 3}, {"MoneyUpgradeLevel", 2}, {"MoneyTotal", 12850}, {"PlayedLevels", 19},
    {"Ambience", 1},        {"Gen", 1},             {"CurrentHealth", 3}, {"Vibration", 1},
    {"ReducedMotion", 0},
};

// What SQLite itself makes of a file: every row of kv and the schema, when it opens and its
// integrity check passes.
struct Reading {
  std::vector<std::string> schema;  // type, name and SQL of every object
  std::vector<std::pair<std::string, std::string>> rows;  // key and value as SQLite quotes them
  Entries integers;  // the rows the store takes: text keys with integer values that fit an int
};

std::optional<Reading> ReadWithSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  std::optional<Reading> reading;
  auto query = [&](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
  };
  auto text = [](sqlite3_stmt* stmt, int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t == nullptr ? std::string("NULL")
                        : std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
  };
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    Reading r;
    bool checked = true;
    bool ok = query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { checked = checked && text(s, 0) == "ok"; });
    ok = ok && checked;
    ok = ok && query("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY 1",
                     [&](sqlite3_stmt* s) { r.schema.push_back(text(s, 0)); });
    ok = ok && query("SELECT quote(key), quote(value), typeof(key), typeof(value), key, value FROM kv ORDER BY 1, 2",
                     [&](sqlite3_stmt* s) {
                       r.rows.emplace_back(text(s, 0), text(s, 1));
                       sqlite3_int64 value = sqlite3_column_int64(s, 5);
                       if (text(s, 2) == "text" && text(s, 3) == "integer" && value >= INT_MIN && value <= INT_MAX) {
                         r.integers.insert_or_assign(text(s, 4), static_cast<int>(value));
                       }
                     });
    if (ok) reading = std::move(r);
  }
  sqlite3_close(db);
  return reading;
}


// The outcome of opening one damaged file with the store.
class DamagedSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    {
      KeyValueStore store(folder.path());
      for (const auto& [key, value] : kSavedGame) store.SetInt(key, value);
      ASSERT_TRUE(store.Save());
    }
    // Closing folded the -wal file in: the save is this one file.
    ASSERT_FALSE(fs::exists(File().string() + "-wal"));
    saved = ReadBytes(File());
    ASSERT_GE(saved.size(), 4096u);
    std::optional<Reading> reading = ReadWithSqlite(File());
    ASSERT_TRUE(reading.has_value());
    ASSERT_EQ(kSavedGame, reading->integers);
    original = std::move(*reading);
  }

  fs::path File() const { return folder.path() / KeyValueStore::kFileName; }

  // Opens `bytes` as save.db with the store and checks what it did against SQLite's own reading;
  // `what` names the damage in failure messages.
  void OpenDamaged(const std::string& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    WriteBytes(judgeCopy.path() / "copy.db", bytes);
    const std::optional<Reading> judged = ReadWithSqlite(judgeCopy.path() / "copy.db");
    // The header's write version, in files long enough to have one.
    const bool writable = bytes.size() <= 18 || static_cast<unsigned char>(bytes[18]) <= 2;
    const bool intact = judged && writable && judged->schema == original.schema && judged->rows == original.rows;

    WriteBytes(File(), bytes);
    test::LogCapture log;
    KeyValueStore store(folder.path());
    const std::vector<fs::path> aside = AsideFiles(folder.path());
    const std::vector<std::string> warnings = log.Messages(Log::Level::Warning);
    const bool refused = !warnings.empty() && warnings[0].find("will not save") != std::string::npos;

    if (!aside.empty()) {
      ++setAside;
      EXPECT_FALSE(intact) << "a file SQLite reads as saved was set aside";
      CheckSetAside(store, bytes, aside[0], warnings);
    } else if (refused) {
      ++leftAlone;
      EXPECT_FALSE(intact) << "a file SQLite reads as saved was refused";
      CheckLeftAlone(store, bytes, warnings);
    } else {
      ++kept;
      EXPECT_TRUE(judged.has_value()) << "a file SQLite cannot read was taken: " << ::testing::PrintToString(warnings);
      EXPECT_TRUE(writable) << "a file SQLite opens for reading only was taken";
      if (judged) CheckReadWhole(store, *judged);
    }
  }

  void CheckSetAside(KeyValueStore& store, const std::string& bytes, const fs::path& aside,
                     const std::vector<std::string>& warnings) {
    // Side files the store made while looking go with it; the first name is the file itself.
    EXPECT_EQ(bytes, ReadBytes(aside)) << "the damaged file must be kept as it was";
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find(aside.string())) << warnings[0];
    for (const auto& entry : kSavedGame) EXPECT_FALSE(store.HasKey(entry.first)) << entry.first;
  }

  // A file the store cannot open (it may be of a newer format) stays as it is, and no save
  // replaces it.
  void CheckLeftAlone(KeyValueStore& store, const std::string& bytes, const std::vector<std::string>& warnings) {
    EXPECT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find(File().string())) << warnings[0];
    for (const auto& entry : kSavedGame) EXPECT_FALSE(store.HasKey(entry.first)) << entry.first;
    store.SetInt("Level", 1);
    test::LogCapture quiet;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(bytes, ReadBytes(File()));
  }

  // Taken: the store reads what the file holds, all of it.
  void CheckReadWhole(const KeyValueStore& store, const Reading& judged) {
    for (const auto& [key, value] : judged.integers) EXPECT_EQ(value, store.GetInt(key, value ^ 1)) << key;
    for (const auto& entry : kSavedGame) {
      if (!judged.integers.contains(entry.first)) {
        EXPECT_FALSE(store.HasKey(entry.first)) << entry.first;
      }
    }
  }

  TempFolder folder{TempFolder::MemoryBackedParent()};
  TempFolder judgeCopy{TempFolder::MemoryBackedParent()};
  std::string saved;
  Reading original;
  int setAside = 0;
  int leftAlone = 0;
  int kept = 0;
};

// Every cut, in one run per page of the save (three: the schema, the entries and their key index)
// so that the runs can go side by side.
class DamagedSaveCutTest : public DamagedSaveTest, public testing::WithParamInterface<int> {};

TEST_P(DamagedSaveCutTest, EveryCutIsSetAsideOrReadWhole) {
  const size_t pageSize = (static_cast<unsigned char>(saved[16]) << 8) | static_cast<unsigned char>(saved[17]);
  ASSERT_EQ(3 * pageSize, saved.size());
  const size_t first = static_cast<size_t>(GetParam()) * pageSize;
  for (size_t length = first; length < first + pageSize; ++length) {
    OpenDamaged(saved.substr(0, length), "cut to " + std::to_string(length) + " bytes");
    if (HasFailure()) return;
  }
  // A cut loses part of a page that holds entries nearly always.
  EXPECT_GT(setAside, static_cast<int>(pageSize) * 9 / 10) << kept << " cuts were taken, " << leftAlone << " refused";
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, DamagedSaveCutTest, testing::Range(0, 3),
                         [](const auto& info) { return "InPage" + std::to_string(info.param + 1); });

TEST_F(DamagedSaveTest, RandomByteChangesAreSetAsideOrReadWhole) {
  std::mt19937 random(1224);
  std::uniform_int_distribution<size_t> offset(0, saved.size() - 1);
  std::uniform_int_distribution<int> changes(1, 8);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int variant = 0; variant < 400; ++variant) {
    std::string bytes = saved;
    std::string what = "variant " + std::to_string(variant) + ", bytes changed at";
    for (int n = changes(random); n > 0; --n) {
      size_t at = offset(random);
      bytes[at] = static_cast<char>(byte(random));
      what += " " + std::to_string(at);
    }
    OpenDamaged(bytes, what);
    if (HasFailure()) return;
  }
  // Changes that land in a header, a page header or a cell's layout show; changes in a page's
  // free space or in a value do not.
  EXPECT_GT(setAside, 0) << leftAlone << " refused, " << kept << " taken";
  EXPECT_GT(kept, 0) << setAside << " set aside, " << leftAlone << " refused";
}

}  // namespace
}  // namespace lf
