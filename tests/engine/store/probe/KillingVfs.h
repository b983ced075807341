#pragma once
// KillingVfs: the platform's SQLite file layer with every write and sync counted, for a process
// that is to die at a chosen moment of a save. Install() puts it in as the default, so every
// database opened afterwards goes through it; at the N-th write or sync (counted over all files:
// the database, its -wal and -journal) the process sends itself SIGKILL, before the call or
// halfway through a write. Without a kill set it only counts.
#include <cstdint>

namespace lf::test {

class KillingVfs {
 public:
  enum class Moment {
    Before,  // the call does not happen
    Torn,    // a write reaches the file with only its first half; a sync does not happen
  };

  KillingVfs() = delete;

  // Wraps the current default; call once, before the first database is opened.
  static void Install();
  // Kill at call number `call` (from 1); 0 never kills.
  static void KillAt(uint64_t call, Moment moment);
  // Writes and syncs so far.
  static uint64_t Calls();
};

}  // namespace lf::test
