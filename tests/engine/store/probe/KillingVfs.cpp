/*
 * Puts a layer between SQLite and its default file layer that counts writes and syncs and can kill
 * the process at a chosen one. Install wraps the default layer and registers the wrapper in its
 * place, and Open then gives each file a method table whose functions forward to the real file.
 * Only Write and Sync go through CountCall; the rest pass straight on. The counter and the kill
 * point are globals, so the count runs across all files and connections of the process.
 */
#include "KillingVfs.h"

#include <sqlite3.h>

#include <cassert>
#include <csignal>
#include <cstring>

namespace lf::test {

namespace {

// Our file: the methods table first, as SQLite requires, then the wrapped file right after.
struct CountedFile {
  sqlite3_file base;
  // Points just past this struct, into the same block SQLite allocated, so it is not freed
  // separately.
  sqlite3_file* real;
};

// Set by Install; the forwarding functions below use it without a null check.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
uint64_t g_calls = 0;
// Counted from 1, so 0 means the process is not killed.
uint64_t g_killAt = 0;
KillingVfs::Moment g_moment = KillingVfs::Moment::Before;

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file)->real; }

// True when this call is the one to die at (the caller then does what the moment asks).
bool CountCall() {
  // Counts before comparing: with g_killAt at 3, two calls pass and the third returns true.
  ++g_calls;
  return g_killAt != 0 && g_calls == g_killAt;
}

// SIGKILL cannot be caught, so no destructor, exit handler or SQLite cleanup runs. The loop keeps
// the promise not to return, since raise is declared as a function that can.
[[noreturn]] void Die() {
  std::raise(SIGKILL);
  for (;;) {
  }
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (CountCall()) {
    // Half the data reaches the file: of a 4096-byte write, the first 2048 bytes land at the
    // offset. The result is ignored because the process dies next.
    if (g_moment == KillingVfs::Moment::Torn) Real(f)->pMethods->xWrite(Real(f), data, amount / 2, offset);
    Die();
  }
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
  // A sync has no data to tear, so both moments die before it is carried out.
  if (CountCall()) Die();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// SQLite shares its -wal index through this mapped memory. Changes made there do not pass through
// Write, so they are not counted.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// Version 3 tells SQLite that the fields up to xUnfetch are filled in, so the real file has to
// offer them too; Open asserts that.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counted = reinterpret_cast<CountedFile*>(file);
  // Cleared first, so that after a failed open SQLite does not call Close on a file that was never
  // opened.
  counted->base.pMethods = nullptr;
  counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
  // The real layer gets itself as the first argument, not the wrapper, because its functions may
  // read their own data from it. The same holds for the forwards below.
  int rc = g_real->xOpen(g_real, name, counted->real, flags, outFlags);
  // SQLite calls xClose only when pMethods is set, and the real file sets its own only on success.
  if (counted->real->pMethods != nullptr) {
    assert(counted->real->pMethods->iVersion >= 3 && "KillingVfs wraps a file layer older than it forwards");
    counted->base.pMethods = &kMethods;
  }
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

// Call once, before any database is opened. A second call would find the wrapper as the default
// layer and make it forward to itself without end.
void KillingVfs::Install() {
  assert(g_real == nullptr && "KillingVfs::Install called twice");
  g_real = sqlite3_vfs_find(nullptr);
  assert(g_real != nullptr && g_real->iVersion >= 2 && "no SQLite file layer to wrap");
  std::memset(&g_vfs, 0, sizeof g_vfs);
  // Version 2 ends at xCurrentTimeInt64, the last function set here.
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes per file, so it must cover both parts: a 16-byte CountedFile
  // before a 120-byte real file needs 136.
  g_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "killing";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // As the default, it serves connections that name no file layer. SQLite keeps the pointer, so
  // g_vfs has to be static.
  sqlite3_vfs_register(&g_vfs, /*makeDflt=*/1);
}

// The number counts from the start of the process, not from here, so a call already passed is
// never matched.
void KillingVfs::KillAt(uint64_t call, Moment moment) {
  g_killAt = call;
  g_moment = moment;
}

uint64_t KillingVfs::Calls() { return g_calls; }

}  // namespace lf::test
