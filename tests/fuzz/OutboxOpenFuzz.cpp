// libFuzzer target for the report outbox's file opener. Whatever outbox.db holds, opening it
// must not crash or hang, and it must do one of two things: refuse it, saying so; or take it
// (perhaps after moving it aside), and then a new report must go in and come out again,
// whole, through the sender's connection, with every older report removable on the way.
//
// The input is outbox.db up to a line "=== outbox.db-wal", which starts that file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "engine/services/Outbox.h"
#include "engine/store/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using lf::Outbox;
using lf::test::WriteBytes;

constexpr std::string_view kWalMarker = "\n=== outbox.db-wal\n";
constexpr const char* kBody = R"({"call": "fuzz"})";

lf::test::FuzzScratch& Scratch() {
  static lf::test::FuzzScratch scratch("outbox");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scratch().EmptyFolder();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t marker = input.find(kWalMarker);
  const fs::path file = Scratch().Folder() / Outbox::kFileName;
  WriteBytes(file, std::string(input.substr(0, marker)));
  if (marker != std::string_view::npos)
    WriteBytes(file.string() + "-wal", std::string(input.substr(marker + kWalMarker.size())));

  Scratch().ClearWarnings();
  Outbox game(file, Outbox::Role::Game);
  if (!game.IsOpen()) {
    if (Scratch().Warnings().empty()) Scratch().Fail("an outbox refused its file without saying so");
    return 0;
  }
  int64_t dropped = 0;
  if (!game.Add("analytics", "fuzz-id", kBody, 1'000'000, dropped))
    Scratch().Fail("an outbox that took its file refused a report");
  Outbox sender(file, Outbox::Role::Sender);
  if (!sender.IsOpen()) Scratch().Fail("the sender cannot open a file the game took");
  for (int taken = 0; taken < 100'000; ++taken) {
    std::optional<Outbox::Report> report = sender.Next("analytics");
    if (!report) Scratch().Fail("the new report never came out");
    if (report->id == "fuzz-id") {
      if (report->body != kBody) Scratch().Fail("the new report came out changed");
      return 0;
    }
    if (!sender.Remove(report->seq)) Scratch().Fail("an older report could not be removed");
  }
  Scratch().Fail("the outbox handed out more reports than a file of this size holds");
}
