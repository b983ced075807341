#pragma once
// SyncDelayVfs: a hook on SQLite's file layer for tests and benchmarks. Install() puts it in as
// the default, so every database opened afterwards goes through it: each sync then takes
// `delay` longer, as it does on a phone's flash storage, and the syncs, locks and busy waits
// made on one watched thread are counted, so that a benchmark can show the game thread makes
// none. The files and their contents are the platform layer's own, unchanged.
#include <chrono>
#include <cstdint>
#include <thread>

namespace lf {

class SyncDelayVfs {
 public:
  struct Counts {
    uint64_t syncs = 0;
    uint64_t locks = 0;   // file and shared-memory locks taken or released
    uint64_t sleeps = 0;  // SQLite's waits for a lock another connection holds
  };

  SyncDelayVfs() = delete;

  // Wraps the current default; call once, before the first database is opened.
  static void Install(std::chrono::microseconds delay);
  static void Watch(std::thread::id thread);
  // What the watched thread did since Watch().
  static Counts Watched();
  // Syncs on every thread since Install().
  static uint64_t Syncs();
};

}  // namespace lf
