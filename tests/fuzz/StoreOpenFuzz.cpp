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

#include "engine/log/Log.h"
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

std::vector<std::string> g_warnings;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "store fuzz: %s\n", what);
  for (const std::string& warning : g_warnings) std::fprintf(stderr, "  the store said: %s\n", warning.c_str());
  std::abort();
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    fs::path parent = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "lanefire-store-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder");
    return fs::path(pattern);
  }();
  return folder;
}

void EmptyFolder() {
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
}

// The main file the store set aside, if any.
fs::path AsideFile() {
  fs::path found;
  for (const auto& entry : fs::directory_iterator(Folder())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("save.db.corrupt-", 0) != 0) continue;
    if (found.empty() || name < found.filename().string()) found = entry.path();
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    lf::Log::SetSink([](lf::Log::Level level, std::string_view message) {
      if (level >= lf::Log::Level::Warning) g_warnings.emplace_back(message);
    });
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Folder(), ec);
    });
    return true;
  }();
  (void)once;

  EmptyFolder();
  std::map<std::string, std::string> files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [name, bytes] : files) WriteBytes(Folder() / name, bytes);
  const std::string& database = files["save.db"];

  g_warnings.clear();
  std::map<std::string, int> read;
  {
    lf::KeyValueStore store(Folder());
    for (const char* key : kKeys) read[key] = store.GetInt(key, kAbsent);
    const fs::path aside = AsideFile();
    if (!aside.empty()) {
      // A journal is played back before the file is judged, so only a file without one is set
      // aside byte for byte.
      if (!files.contains("save.db-journal") && ReadBytes(aside) != database)
        Fail("the file set aside is not the file as it was");
      if (fs::exists(Folder() / "save.db")) Fail("a file set aside is still in place");
      if (g_warnings.size() != 1) Fail("setting a file aside must be said once");
      for (const auto& [key, value] : read)
        if (value != kAbsent) Fail("a store whose file was set aside must start empty");
    }
    const bool refused = !g_warnings.empty() && g_warnings[0].find("will not save") != std::string::npos;

    store.SetInt("Fuzzed", 1);
    g_warnings.clear();
    const bool saved = store.Save();
    if (refused && saved) Fail("a store that refused its file saved over it");
    if (!refused && !saved) Fail("a store that took its file cannot save");
    if (!saved) return 0;
  }

  // What was read and what was saved come back together.
  g_warnings.clear();
  lf::KeyValueStore reopened(Folder());
  for (const std::string& warning : g_warnings)
    if (warning.find("ignored") == std::string::npos) Fail("a file the store saved does not open cleanly");
  if (reopened.GetInt("Fuzzed", 0) != 1) Fail("the save was lost");
  for (const auto& [key, value] : read)
    if (reopened.GetInt(key, kAbsent) != value) Fail("a value read before the save changed");
  return 0;
}
