#include "app/Game.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

// The game is run as its own process, headless, on the shipped content: these are the checks a
// player meets before the first frame and the exit codes of a whole run.
namespace lf {
namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;  // -1 when killed by a signal
  std::string errors;  // standard error
};

GameRun RunTheGame(std::vector<std::string> args) {
  args.insert(args.begin(), {LANEFIRE_GAME, "--headless", "--content", LANEFIRE_SHIPPED_CONTENT});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  GameRun run;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.errors.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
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
    GameRun run = RunTheGame(args);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.errors;
    EXPECT_EQ(MessageLineCount(run.errors), 1) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "save.db")) << c.name << ": nothing is saved";
  }
}

TEST_F(GameTest, RunsAScriptThatClicksAButtonOfTheScene) {
  GameRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--input", Write("click.txt", "5 click Gender Button\n")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}

TEST_F(GameTest, ATraceThatLosesLinesFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand in for a full disk";
  GameRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--trace", "/dev/full"});
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(run.errors.find("writing the trace failed"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace lf
