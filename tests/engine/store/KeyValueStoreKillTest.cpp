// A process saving checkpoints in a loop is killed with SIGKILL, at each of its file writes and
// syncs in turn and at random times. After every kill the file must open clean and hold one whole
// save, the last one that returned or the one under way, never a mix and never an older one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "probe/Checkpoint.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using test::Checkpoint;

struct ProbeOutput {
  int lastSaved = 0;  // 0 when no save returned
  int lastHanded = 0;  // through the background writer: 0 when no save was handed over
  uint64_t calls = 0;  // 0 when the probe did not get to the end
};

ProbeOutput ParseProbeOutput(const std::string& text) {
  ProbeOutput out;
  std::istringstream lines(text);
  std::string word;
  uint64_t number = 0;
  while (lines >> word >> number) {
    if (word == "saved") out.lastSaved = static_cast<int>(number);
    if (word == "handed") out.lastHanded = static_cast<int>(number);
    if (word == "calls") out.calls = number;
  }
  return out;
}

// By SQLite itself, not through the store.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return "cannot open: " + error;
  }
  sqlite3_stmt* stmt = nullptr;
  std::string result = "no result";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// What the probe does in one run.
struct ProbeLoop {
  const char* rounds;
  const char* savesPerRound;
};

// The first save of a new file, which also sets the file up.
constexpr ProbeLoop kFirstSave = {"1", "1"};
// The store opened twice with three saves each: kills land in a save on top of earlier ones and in
// the close that folds the -wal file into the database.
constexpr ProbeLoop kSavesOnSaves = {"2", "3"};

struct KillSweep {
  const char* name;
  ProbeLoop loop;
  bool fromNothing;    // each run starts without a store, else where the last kill left it
  const char* moment;  // as the probe takes it
};

const KillSweep kSweeps[] = {
    {"FirstSaveBeforeTheCall", kFirstSave, true, "before"},
    {"FirstSaveHalfAWriteDone", kFirstSave, true, "torn"},
    {"SavesOnSavesBeforeTheCall", kSavesOnSaves, false, "before"},
    {"SavesOnSavesHalfAWriteDone", kSavesOnSaves, false, "torn"},
};

class KeyValueStoreKillTest : public testing::Test {
 protected:
  // Runs the probe (killed after `killAfter` when given) and checks the file it leaves; the next
  // run carries on from there.
  ProcessRun RunProbe(ProbeLoop loop, std::vector<std::string> extra,
                      std::optional<std::chrono::microseconds> killAfter = {}) {
    std::vector<std::string> args = {LANEFIRE_CHECKPOINT_PROBE};
    if (background) args.push_back("--background");
    args.insert(args.end(), {folder.path().string(), loop.rounds, loop.savesPerRound});
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessRun run = RunProcess(std::move(args), STDOUT_FILENO, killAfter);
    kills += run.signal == SIGKILL;
    EXPECT_TRUE(run.exitCode == 0 || run.signal == SIGKILL)
        << "the probe failed: exit " << run.exitCode << ", signal " << run.signal << "\n" << run.output;
    ProbeOutput out = ParseProbeOutput(run.output);
    if (out.lastSaved > 0) lastReturned = out.lastSaved;
    CheckOneWholeCheckpoint(run.signal == SIGKILL, out.lastHanded);
    return run;
  }

  // Back to a folder without a store.
  void Empty() {
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    lastReturned = 0;
  }

  void CheckOneWholeCheckpoint(bool killed, int lastHanded) {
    CheckWhatTheStoreReads(killed, lastHanded);
    const fs::path file = folder.path() / KeyValueStore::kFileName;
    if (fs::exists(file)) {
      EXPECT_EQ("ok", IntegrityCheck(file));
    }
  }

  void CheckWhatTheStoreReads(bool killed, int lastHanded) {
    test::LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_TRUE(log.Messages(Log::Level::Warning).empty()) << log.Messages(Log::Level::Warning).front();

    const int n = store.GetInt(Checkpoint::kNumberKey, 0);
    // The save under way when the kill came may or may not have made it; every earlier one has.
    // Saves handed to the background writer and not yet flushed may be written or not, each
    // whole, in order.
    if (killed) {
      const int newest = std::max(lastReturned + 1, lastHanded);
      EXPECT_TRUE(n >= lastReturned && n <= newest)
          << "holds save " << n << ", the last that returned was " << lastReturned << ", the last handed over "
          << lastHanded;
    } else {
      EXPECT_EQ(lastReturned, n);
    }
    const int entries = n == 0 ? 0 : Checkpoint::EntryCount(n);
    int wrong = 0;
    for (int i = 0; i < Checkpoint::kMostEntries; ++i) {
      const std::string key = Checkpoint::EntryKey(i);
      bool ok = i < entries ? store.GetInt(key, -1) == n : !store.HasKey(key);
      wrong += !ok;
    }
    EXPECT_EQ(0, wrong) << "entries not from save " << n << " of " << entries;
    lastReturned = n;
  }

  // A kill loses nothing the disk was told, so files in memory are as good a witness as a disk
  // and keep the many syncs cheap.
  TempFolder folder{TempFolder::MemoryBackedParent()};
  // For each sweep in turn: an uninterrupted run tells how many calls there are to kill at,
  // then one run is killed at each.
  void KillAtEveryCall() {
    for (const KillSweep& sweep : kSweeps) {
      Empty();
      const uint64_t calls = ParseProbeOutput(RunProbe(sweep.loop, {}).output).calls;
      ASSERT_GT(calls, 10u) << sweep.name;
      const int killsBefore = kills;
      for (uint64_t call = 1; call <= calls; ++call) {
        SCOPED_TRACE(std::string(sweep.name) + ", killed at call " + std::to_string(call));
        if (sweep.fromNothing) Empty();
        RunProbe(sweep.loop, {std::to_string(call), sweep.moment});
        if (HasFailure()) return;
      }
      // A run on a fuller file makes at least as many calls, so nearly every one is killed.
      EXPECT_GE(kills - killsBefore, static_cast<int>(calls) * 9 / 10) << sweep.name;
    }
  }

  bool background = false;  // the probe saves through Store's background writer
  int lastReturned = 0;  // the checkpoint the file must hold at least
  int kills = 0;
};

TEST_F(KeyValueStoreKillTest, AtEveryWriteAndSyncTheFileHoldsOneWholeSave) { KillAtEveryCall(); }

// The game's saves: handed to the writer, which commits them on its own thread, several at once
// when they come while it is busy.
TEST_F(KeyValueStoreKillTest, ThroughTheBackgroundWriterAtEveryWriteAndSyncTheFileHoldsOneWholeSave) {
  background = true;
  KillAtEveryCall();
}

TEST_F(KeyValueStoreKillTest, AtRandomTimesTheFileHoldsOneWholeSave) {
  auto start = std::chrono::steady_clock::now();
  RunProbe(kSavesOnSaves, {});
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

  std::mt19937 random(20261224);
  std::uniform_int_distribution<int64_t> delay(0, runTime.count());
  // Some kills come after the probe ended; the runs go on until 100 have landed.
  for (int run = 0; run < 400 && kills < 100; ++run) {
    const std::chrono::microseconds killAfter(delay(random));
    SCOPED_TRACE("killed after " + std::to_string(killAfter.count()) + " us");
    RunProbe(kSavesOnSaves, {}, killAfter);
    if (HasFailure()) return;
  }
  EXPECT_EQ(100, kills);
}

}  // namespace
}  // namespace lf
