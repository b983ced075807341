// store_checkpoint_probe: saves checkpoints in a loop for the test that kills it.
//   store_checkpoint_probe [--background] DIR ROUNDS SAVES [CALL before|torn]
// Each round opens the store in DIR, continues from the checkpoint it holds and saves SAVES more,
// then closes it (which folds the -wal file into the database). After each save that returned it
// prints "saved N"; at the end "calls C", the writes and syncs it made. With CALL it kills itself
// at that write or sync call (see KillingVfs). With --background the saves go through Store and
// its background writer, as the game's do: each save prints "handed N" as it returns, and the
// round's last "saved N" once a flush has waited for it. The round's saves are handed over while
// the writer is still busy, as on a slow disk, so they reach the file together, and every run
// makes the same calls.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Checkpoint.h"
#include "KillingVfs.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Store.h"

namespace {

using lf::test::Checkpoint;
using lf::test::KillingVfs;

// Straight to the pipe, so the test sees every line written before the kill.
void Say(const std::string& line) {
  std::string text = line + "\n";
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}

void WriteCheckpoint(lf::KeyValueStore& store, int n) {
  store.DeleteAll();
  for (int i = 0; i < Checkpoint::EntryCount(n); ++i) store.SetInt(Checkpoint::EntryKey(i), n);
  store.SetInt(Checkpoint::kNumberKey, n);
}

int SaveDirectly(const char* dir, int rounds, int saves) {
  for (int round = 0; round < rounds; ++round) {
    lf::KeyValueStore store(dir);
    int n = store.GetInt(Checkpoint::kNumberKey, 0);
    for (int save = 0; save < saves; ++save) {
      WriteCheckpoint(store, ++n);
      if (!store.Save()) return 1;
      Say("saved " + std::to_string(n));
    }
  }
  return 0;
}

int SaveInTheBackground(const char* dir, int rounds, int saves) {
  for (int round = 0; round < rounds; ++round) {
    lf::Store::Open(dir);
    int n = lf::Store::GetInt(Checkpoint::kNumberKey, 0);
    std::atomic<bool> held = false, busy = true;
    lf::BackgroundWriter::Shared().Post([&] {
      held = true;
      while (busy) std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::microseconds(50));
    for (int save = 0; save < saves; ++save) {
      WriteCheckpoint(lf::Store::Current(), ++n);
      lf::Store::Save();
      Say("handed " + std::to_string(n));
    }
    busy = false;
    if (!lf::Store::Flush()) return 1;
    Say("saved " + std::to_string(n));
    lf::Store::Close();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool background = argc > 1 && std::strcmp(argv[1], "--background") == 0;
  if (background) {
    --argc;
    ++argv;
  }
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: store_checkpoint_probe [--background] DIR ROUNDS SAVES [CALL before|torn]\n");
    return 2;
  }
  KillingVfs::Install();
  if (argc == 6) {
    bool torn = std::strcmp(argv[5], "torn") == 0;
    if (!torn && std::strcmp(argv[5], "before") != 0) {
      std::fprintf(stderr, "store_checkpoint_probe: the moment is before or torn, not %s\n", argv[5]);
      return 2;
    }
    KillingVfs::KillAt(std::strtoull(argv[4], nullptr, 10), torn ? KillingVfs::Moment::Torn : KillingVfs::Moment::Before);
  }
  const int rounds = std::atoi(argv[2]);
  const int saves = std::atoi(argv[3]);
  const int failed = background ? SaveInTheBackground(argv[1], rounds, saves) : SaveDirectly(argv[1], rounds, saves);
  if (failed) return failed;
  Say("calls " + std::to_string(KillingVfs::Calls()));
  return 0;
}
