// store_checkpoint_probe: saves checkpoints in a loop for the test that kills it.
//   store_checkpoint_probe DIR ROUNDS SAVES [CALL before|torn]
// Each round opens the store in DIR, continues from the checkpoint it holds and saves SAVES more,
// then closes it (which folds the -wal file into the database). After each save that returned it
// prints "saved N"; at the end "calls C", the writes and syncs it made. With CALL it kills itself
// at that write or sync call (see KillingVfs).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Checkpoint.h"
#include "KillingVfs.h"
#include "engine/store/KeyValueStore.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: store_checkpoint_probe DIR ROUNDS SAVES [CALL before|torn]\n");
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
  for (int round = 0; round < rounds; ++round) {
    lf::KeyValueStore store(argv[1]);
    int n = store.GetInt(Checkpoint::kNumberKey, 0);
    for (int save = 0; save < saves; ++save) {
      WriteCheckpoint(store, ++n);
      if (!store.Save()) return 1;
      Say("saved " + std::to_string(n));
    }
  }
  Say("calls " + std::to_string(KillingVfs::Calls()));
  return 0;
}
