// libFuzzer target for the store's file opener. Whatever a data folder holds, opening the store
// must not crash or hang, and it must do one of three things: set the file aside with its bytes
// as they were, saying so; leave it alone and refuse to save, saying so; or take it, and then a
// save must work and read back with everything the store read before.
//
// The input is the files of a data folder: it is save.db up to a line "=== save.db-wal" or
// "=== save.db-journal", which starts the file of that name, and so on.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using lf::test::ReadBytes;
using lf::test::WriteBytes;

// The keys of the seeds; a file the store takes is read back through them.
constexpr const char* kKeys[] = {"Level",      "SectionNumber", "MaxHealth",    "MoneyTotal",
                                 "PlayedLevels", "CurrentHealth", "Gen",        "FirstLaunch"};
constexpr const char* kSideFiles[] = {"save.db-wal", "save.db-journal"};
constexpr int kAbsent = -918273;  // a value no seed holds

bool IsSideFile(std::string_view name) {
  for (const char* side : kSideFiles)
    if (name == side) return true;
  return false;
}

std::map<std::string, std::string> SplitFiles(std::string_view input) {
  std::map<std::string, std::string> files;
  std::string name = "save.db";
  size_t from = 0;  // where the current file's bytes start
  size_t search = 0;
  for (;;) {
    size_t marker = input.find("\n=== ", search);
    size_t end = marker == std::string_view::npos ? marker : input.find('\n', marker + 5);
    if (end == std::string_view::npos) break;
    std::string_view next = input.substr(marker + 5, end - marker - 5);
    if (!IsSideFile(next)) {
      search = marker + 1;
      continue;
    }
    files[name].append(input.substr(from, marker - from));
    name = std::string(next);
    from = search = end + 1;
  }
  files[name].append(input.substr(from));
  return files;
}

lf::test::FuzzScratch& Scratch() {
  static lf::test::FuzzScratch scratch("store");
  return scratch;
}

// The main file the store set aside, if any.
fs::path AsideFile() {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(Scratch().Folder())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("save.db.corrupt-", 0) != 0) continue;
    if (found.empty() || name < found.filename().string()) found = entry.path();
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scratch().EmptyFolder();
  std::map<std::string, std::string> files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [name, bytes] : files) WriteBytes(Scratch().Folder() / name, bytes);
  const std::string& database = files["save.db"];

  Scratch().ClearWarnings();
  std::map<std::string, int> read;
  {
    lf::KeyValueStore store(Scratch().Folder());
    for (const char* key : kKeys) read[key] = store.GetInt(key, kAbsent);
    const fs::path aside = AsideFile();
    if (!aside.empty()) {
      // A journal is played back before the file is judged, so only a file without one is set
      // aside byte for byte.
      if (!files.contains("save.db-journal") && ReadBytes(aside) != database)
        Scratch().Fail("the file set aside is not the file as it was");
      if (fs::exists(Scratch().Folder() / "save.db")) Scratch().Fail("a file set aside is still in place");
      if (Scratch().Warnings().size() != 1) Scratch().Fail("setting a file aside must be said once");
      for (const auto& [key, value] : read)
        if (value != kAbsent) Scratch().Fail("a store whose file was set aside must start empty");
    }
    const bool refused = !Scratch().Warnings().empty() && Scratch().Warnings()[0].find("will not save") != std::string::npos;

    store.SetInt("Fuzzed", 1);
    Scratch().ClearWarnings();
    const bool saved = store.Save();
    if (refused && saved) Scratch().Fail("a store that refused its file saved over it");
    if (!refused && !saved) Scratch().Fail("a store that took its file cannot save");
    if (!saved) return 0;
  }

  // What was read and what was saved come back together.
  Scratch().ClearWarnings();
  lf::KeyValueStore reopened(Scratch().Folder());
  for (const std::string& warning : Scratch().Warnings())
    if (warning.find("ignored") == std::string::npos) Scratch().Fail("a file the store saved does not open cleanly");
  if (reopened.GetInt("Fuzzed", 0) != 1) Scratch().Fail("the save was lost");
  for (const auto& [key, value] : read)
    if (reopened.GetInt(key, kAbsent) != value) Scratch().Fail("a value read before the save changed");
  return 0;
}
