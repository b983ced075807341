// libFuzzer target for the report outbox's file opener. Whatever outbox.db holds, opening it
// must not crash or hang, and it must do one of two things: refuse it, saying so; or take it
// (perhaps after moving it aside), and then a new report must go in and come out again,
// whole, through the sender's connection, with every older report removable on the way.
//
// The input is outbox.db up to a line "=== outbox.db-wal", which starts that file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/services/Outbox.h"
#include "engine/store/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using lf::Outbox;
using lf::test::WriteBytes;

constexpr std::string_view kWalMarker = "\n=== outbox.db-wal\n";
constexpr const char* kBody = R"({"call": "fuzz"})";

std::vector<std::string> g_warnings;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "outbox fuzz: %s\n", what);
  for (const std::string& warning : g_warnings) std::fprintf(stderr, "  the outbox said: %s\n", warning.c_str());
  std::abort();
}

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    fs::path parent = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "lanefire-outbox-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder");
    return fs::path(pattern);
  }();
  return folder;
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

  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t marker = input.find(kWalMarker);
  const fs::path file = Folder() / Outbox::kFileName;
  WriteBytes(file, std::string(input.substr(0, marker)));
  if (marker != std::string_view::npos)
    WriteBytes(file.string() + "-wal", std::string(input.substr(marker + kWalMarker.size())));

  g_warnings.clear();
  Outbox game(file, Outbox::Role::Game);
  if (!game.IsOpen()) {
    if (g_warnings.empty()) Fail("an outbox refused its file without saying so");
    return 0;
  }
  int64_t dropped = 0;
  if (!game.Add("analytics", "fuzz-id", kBody, 1'000'000, dropped)) Fail("an outbox that took its file refused a report");
  Outbox sender(file, Outbox::Role::Sender);
  if (!sender.IsOpen()) Fail("the sender cannot open a file the game took");
  for (int taken = 0; taken < 100'000; ++taken) {
    std::optional<Outbox::Report> report = sender.Next("analytics");
    if (!report) Fail("the new report never came out");
    if (report->id == "fuzz-id") {
      if (report->body != kBody) Fail("the new report came out changed");
      return 0;
    }
    if (!sender.Remove(report->seq)) Fail("an older report could not be removed");
  }
  Fail("the outbox handed out more reports than a file of this size holds");
}
