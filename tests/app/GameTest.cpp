#include "app/Game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

// The game is run as its own process, headless, on the shipped content: these are the checks a
// player meets before the first frame and the exit codes of a whole run.
namespace lf {
namespace {

namespace fs = std::filesystem;

// `output` is its standard error.
ProcessRun RunTheGame(std::vector<std::string> args) {
  args.insert(args.begin(), {LANEFIRE_GAME, "--headless", "--content", LANEFIRE_SHIPPED_CONTENT});
  return RunProcess(std::move(args), STDERR_FILENO);
}

// Lines on standard error other than the game's debug log.
int MessageLineCount(const std::string& text) {
  int count = 0;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (text.compare(start, 8, "[debug] ") != 0) ++count;
  return count;
}

class GameTest : public testing::Test {
 protected:
  std::string Data() const { return (folder.path() / "data").string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder.path() / name) << text;
    return (folder.path() / name).string();
  }

  TempFolder folder;
};

TEST_F(GameTest, RefusesAnUnusableSetupBeforeTheFirstFrame) {
  const std::string file = Write("file", "x");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string expected;  // a part of the one line
  };
  const Case cases[] = {
      {"InputIsAFolder", {"--input", folder.path().string()}, "it is a folder"},
      {"FramePastTheRange", {"--input", Write("far.txt", "18446744073709551616 up 1 2\n")}, "line 1: expected a frame number"},
      {"UnknownButton", {"--input", Write("ghost.txt", "3 up 1 2\n5 click No Such Button\n")},
       "ghost.txt: line 2: no button \"No Such Button\""},
      {"UnknownButtonPath", {"--input", Write("path.txt", "5 click HUD/Nope\n")}, "line 1: no button \"HUD/Nope\""},
      {"DataDirIsAFile", {"--data-dir", file}, "the data folder " + file + " is not a folder"},
      {"DataDirUnderAFile", {"--data-dir", file + "/data"}, "cannot create the data folder"},
      {"TraceCannotBeOpened", {"--trace", file + "/trace.jsonl"}, "cannot open the trace file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) args.insert(args.end(), {"--data-dir", Data()});
    args.insert(args.end(), {"--frames", "100000"});
    ProcessRun run = RunTheGame(args);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
    EXPECT_EQ(MessageLineCount(run.output), 1) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << ": " << run.output;
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "save.db")) << c.name << ": nothing is saved";
  }
}

TEST_F(GameTest, RunsAScriptThatClicksAButtonOfTheScene) {
  ProcessRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--input", Write("click.txt", "5 click Gender Button\n")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(GameTest, ATraceThatLosesLinesFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand in for a full disk";
  ProcessRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--trace", "/dev/full"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("writing the trace failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lf
