#pragma once
// Checkpoint: what save number n of the checkpoint probe holds, so that the test that kills the
// probe can tell one whole save from a mix. Every save replaces the whole store: "Checkpoint" is
// n, and a number of entries that changes from save to save each hold n, so a file mixing two
// saves has either two values or the wrong set of keys.
#include <cstdio>
#include <string>

namespace lf::test {

struct Checkpoint {
  static constexpr const char* kNumberKey = "Checkpoint";
  // Enough entries of long enough names that a save spans several pages of the file.
  static constexpr int kMostEntries = 200;

  static int EntryCount(int n) { return 40 + (n * 37) % (kMostEntries - 40 + 1); }
  static std::string EntryKey(int i) {
    char key[64];
    std::snprintf(key, sizeof key, "entry %03d, named at length to fill the file's pages", i);
    return key;
  }
};

}  // namespace lf::test
