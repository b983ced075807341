/*
 * Wraps SQLite's default file layer so that syncs run slower and one chosen thread's syncs, lock
 * calls and waits are counted. Install() registers a copy of that layer whose open call swaps each
 * file's method table for a patched copy. SQLite then reaches the wrappers through that table, and
 * they count, delay where needed and forward to the original method. Install() has to run before
 * Watch() or the counters can show anything.
 */
#include "engine/store/SyncDelayVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <mutex>

namespace lf {
namespace {

// The platform layer's files keep their own state and methods; only the table they are reached
// through is a copy with a few entries in front. One copy per table the platform hands out.
struct Patched {
  const sqlite3_io_methods* original = nullptr;
  sqlite3_io_methods methods{};
};
constexpr int kMostTables = 8;
Patched g_tables[kMostTables];
std::atomic<int> g_tableCount{0};
std::mutex g_patching;

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
std::chrono::microseconds g_delay{0};
std::atomic<uint64_t> g_syncs{0};
// The default id matches no running thread, so nothing is counted here until Watch() names one.
std::atomic<std::thread::id> g_watched{};
std::atomic<uint64_t> g_watchedSyncs{0}, g_watchedLocks{0}, g_watchedSleeps{0};

bool OnWatchedThread() { return std::this_thread::get_id() == g_watched.load(std::memory_order_relaxed); }
void CountIfWatched(std::atomic<uint64_t>& counter) {
  if (OnWatchedThread()) counter.fetch_add(1, std::memory_order_relaxed);
}

// Finds the platform table by the address of the patched one the file points to. It needs no lock:
// entries are never changed once published, and the acquire load pairs with the release store in
// PatchedTable().
const sqlite3_io_methods& Original(sqlite3_file* file) {
  const int count = g_tableCount.load(std::memory_order_acquire);
  for (int i = 0; i < count; ++i)
    if (&g_tables[i].methods == file->pMethods) return *g_tables[i].original;
  assert(false && "SyncDelayVfs: a file it did not open");
  return *file->pMethods;
}

int Sync(sqlite3_file* file, int flags) {
  g_syncs.fetch_add(1, std::memory_order_relaxed);
  CountIfWatched(g_watchedSyncs);
  std::this_thread::sleep_for(g_delay);
  return Original(file).xSync(file, flags);
}
// Counts calls, not locks gained: a refused attempt counts too, and one lock with its unlock adds
// 2.
int Lock(sqlite3_file* file, int level) {
  CountIfWatched(g_watchedLocks);
  return Original(file).xLock(file, level);
}
int Unlock(sqlite3_file* file, int level) {
  CountIfWatched(g_watchedLocks);
  return Original(file).xUnlock(file, level);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  CountIfWatched(g_watchedLocks);
  return Original(file).xShmLock(file, offset, n, flags);
}

const sqlite3_io_methods* PatchedTable(const sqlite3_io_methods* original) {
  std::lock_guard lock(g_patching);
  const int count = g_tableCount.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i)
    if (g_tables[i].original == original) return &g_tables[i].methods;
  assert(count < kMostTables && "SyncDelayVfs: more kinds of file than it has room for");
  // With asserts off, a ninth kind of file still works, but its syncs and locks go undelayed and
  // uncounted.
  if (count == kMostTables) return original;
  Patched& patched = g_tables[count];
  patched.original = original;
  patched.methods = *original;
  patched.methods.xSync = Sync;
  patched.methods.xLock = Lock;
  patched.methods.xUnlock = Unlock;
  if (original->iVersion >= 2 && original->xShmLock) patched.methods.xShmLock = ShmLock;
  // Published last, so a reader that sees the new count also sees a filled entry.
  g_tableCount.store(count + 1, std::memory_order_release);
  return &patched.methods;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = g_real->xOpen(g_real, name, file, flags, outFlags);
  // Checked instead of rc, because SQLite closes a file through its table even after a failed open
  // if one was set.
  if (file->pMethods) file->pMethods = PatchedTable(file->pMethods);
  return rc;
}

int Sleep(sqlite3_vfs*, int microseconds) {
  CountIfWatched(g_watchedSleeps);
  return g_real->xSleep(g_real, microseconds);
}

}  // namespace

void SyncDelayVfs::Install(std::chrono::microseconds delay) {
  assert(g_real == nullptr && "SyncDelayVfs::Install called twice");
  g_delay = delay;
  g_real = sqlite3_vfs_find(nullptr);
  assert(g_real != nullptr && "no SQLite file layer to wrap");
  // The platform layer's own methods, but for opening (which patches each file's table) and its
  // waits; its other methods do not depend on which layer they are called through.
  g_vfs = *g_real;
  g_vfs.pNext = nullptr;
  g_vfs.zName = "sync-delay";
  g_vfs.xOpen = Open;
  g_vfs.xSleep = Sleep;
  // SQLite keeps this pointer, so g_vfs has static storage.
  sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
}

void SyncDelayVfs::Watch(std::thread::id thread) {
  g_watched.store(thread, std::memory_order_relaxed);
  g_watchedSyncs = 0;
  g_watchedLocks = 0;
  g_watchedSleeps = 0;
}

SyncDelayVfs::Counts SyncDelayVfs::Watched() {
  return {g_watchedSyncs.load(), g_watchedLocks.load(), g_watchedSleeps.load()};
}

uint64_t SyncDelayVfs::Syncs() { return g_syncs.load(); }

}  // namespace lf
