/*
 * Each test builds a command line, has RunTheGame start the game with it, and judges the finished
 * process by its exit code, its standard error and the files it leaves. Exit code 2 means the
 * setup was refused, 1 that the trace or report lost data on the way, 0 a good run. The fixture's
 * temporary folder holds scripts, data folders and screenshots, so no test sees another's saves.
 * The windowed test has to call CanOpenAWindow first, because that call also chooses the video
 * driver for the game's processes.
 */
#include "app/Game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/ImageFile.h"
#include "engine/render/Window.h"
#include "support/ChildProcess.h"
#include "support/FileLines.h"
#include "support/TempFolder.h"

// The game is run as its own process on the shipped content: headless, the checks a player
// meets before the first frame and the exit codes of a whole run; in a window drawn by SDL's
// offscreen driver (EGL on Mesa's software rasteriser), the screenshots of repeated runs.
namespace lf {
namespace {

namespace fs = std::filesystem;

// `output` is its standard error. Headless unless `windowed`.
ProcessRun RunTheGame(std::vector<std::string> args, bool windowed = false) {
  // Every insertion goes to the front, so the command line is built back to front: program,
  // --headless, --content and its folder, then the caller's arguments.
  args.insert(args.begin(), {"--content", LANEFIRE_SHIPPED_CONTENT});
  if (!windowed) args.insert(args.begin(), "--headless");
  args.insert(args.begin(), LANEFIRE_GAME);
  return RunProcess(std::move(args), STDERR_FILENO);
}

// Lines on standard error other than the game's debug log.
int MessageLineCount(const std::string& text) {
  // A line counts once its newline is found, so an unfinished last line is left out: "a\n[debug]
  // b\nc" gives 1. An empty line counts as a message.
  int count = 0;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (text.compare(start, 8, "[debug] ") != 0) ++count;
  return count;
}

bool CanOpenAWindow() {
  // The variable replaces any value already set and stays set after the return; the windowed runs
  // that follow rely on that.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // the game's processes inherit it
  Window window;
  bool opened = window.Open();
  window.Close();
  return opened;
}

double ShareOfPixelsThatDiffer(const ImageData& a, const ImageData& b) {
  // Only the pixels both pictures have are compared, four bytes each, so pictures of unequal size
  // are not read past the shorter one. One differing pixel in four gives 0.25; no pixels give 0
  // instead of a division by zero.
  size_t pixels = std::min(a.rgba.size(), b.rgba.size()) / 4, differ = 0;
  for (size_t i = 0; i < pixels; ++i)
    if (!std::equal(&a.rgba[i * 4], &a.rgba[i * 4 + 4], &b.rgba[i * 4])) ++differ;
  return pixels ? static_cast<double>(differ) / static_cast<double>(pixels) : 0.0;
}

class GameTest : public testing::Test {
 protected:
  // Gives the path without creating the folder. Runs within one test that use it share what is
  // stored there.
  std::string Data() const { return (folder.path() / "data").string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // its path reaches the game.
    std::ofstream(folder.path() / name) << text;
    return (folder.path() / name).string();
  }

  // A windowed run from a first launch (its own data folder) to its last frame's screenshot.
  ImageData ScreenshotOfAWindowedRun(const std::string& name, std::vector<std::string> args) const {
    std::string shot = (folder.path() / (name + ".png")).string();
    args.insert(args.end(), {"--data-dir", (folder.path() / name).string(), "--screenshot", shot});
    ProcessRun run = RunTheGame(args, true);
    // These checks do not stop the test, since gtest's fatal ones need a function returning void.
    // The caller therefore checks the picture's size before comparing.
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
    ImageData image;
    EXPECT_TRUE(ImageFile::Load(shot, image)) << shot;
    return image;
  }

  TempFolder folder;
};

TEST_F(GameTest, RefusesAnUnusableSetupBeforeTheFirstFrame) {
  const std::string file = Write("file", "x");
  const std::string pipe = (folder.path() / "pipe").string();
  // Nobody ever opens this pipe for writing, so a game that simply opened it to read would hang
  // here instead of refusing it.
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string expected;  // a part of the one line
  };
  const Case cases[] = {
      {"InputIsAFolder", {"--input", folder.path().string()}, "it is a folder"},
      {"InputIsAPipe", {"--input", pipe}, "it is a pipe, not a regular file"},
      {"InputIsADevice", {"--input", "/dev/zero"}, "it is a device, not a regular file"},
      {"InputIsBinary", {"--input", Write("junk.txt", "\x01\x02\xff\xfe junk\n")}, "line 1: holds the control byte 0x01"},
      {"FramePastTheRange", {"--input", Write("far.txt", "18446744073709551616 up 1 2\n")}, "line 1: expected a frame number"},
      {"UnknownButton", {"--input", Write("ghost.txt", "3 up 1 2\n5 click No Such Button\n")},
       "ghost.txt: line 2: no button \"No Such Button\""},
      {"UnknownButtonPath", {"--input", Write("path.txt", "5 click HUD/Nope\n")}, "line 1: no button \"HUD/Nope\""},
      {"DataDirIsAFile", {"--data-dir", file}, "the data folder " + file + " is not a folder"},
      {"DataDirUnderAFile", {"--data-dir", file + "/data"}, "cannot create the data folder"},
      {"TraceCannotBeOpened", {"--trace", file + "/trace.jsonl"}, "cannot open the trace file"},
      {"ReportCannotBeOpened", {"--report", file + "/report.csv"}, "cannot open the report file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // A case about the data folder brings its own --data-dir and must not get a second one; the
    // others get the shared Data().
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) args.insert(args.end(), {"--data-dir", Data()});
    args.insert(args.end(), {"--frames", "100000"});
    ProcessRun run = RunTheGame(args);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
    EXPECT_EQ(MessageLineCount(run.output), 1) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << ": " << run.output;
    // Data() is shared by the cases, so a save left by one of them would fail the later ones as
    // well.
    EXPECT_FALSE(fs::exists(fs::path(Data()) / "save.db")) << c.name << ": nothing is saved";
  }
}

// The shipped scene reports the start of the stored level to both services, in the data folder.
TEST_F(GameTest, AFreshRunReportsTheStartOfLevelOne) {
  ProcessRun run = RunTheGame({"--frames", "5", "--data-dir", Data()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Whole files are compared, so an extra call, another order or a changed field fails the test.
  // The two services spell the level differently: "Level_1" here, "level_1" for the publisher.
  EXPECT_EQ(test::ReadLines(fs::path(Data()) / "analytics.jsonl"),
            (std::vector<std::string>{R"({"call": "initialize"})",
                                      R"({"call": "progression", "status": "start", "progression": ["Level_1"]})"}));
  EXPECT_EQ(test::ReadLines(fs::path(Data()) / "publisher.jsonl"),
            (std::vector<std::string>{
                R"({"call": "level_start", "level": "level_1", "measureFps": true, "skin": "", "gameType": ""})"}));
}

// The debug log (the level index the track takes, among others) is for the developer who asks.
TEST_F(GameTest, PrintsTheDebugLogOnlyWithVerbose) {
  ProcessRun quiet = RunTheGame({"--frames", "5", "--data-dir", Data()});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("[debug]"), std::string::npos) << quiet.output;
  // This run starts on the data the quiet run left behind, and the log is still expected to name
  // level 0.
  ProcessRun verbose = RunTheGame({"--frames", "5", "--data-dir", Data(), "--verbose"});
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[debug] InfiniteChunkPlacer: level 0\n"), std::string::npos) << verbose.output;
}

TEST_F(GameTest, RunsAScriptThatClicksAButtonOfTheScene) {
  // A script naming an unknown button is refused with exit code 2, so a 0 shows that the shipped
  // scene has a "Gender Button"; renaming it in the content breaks this test. What the click does
  // is not checked.
  ProcessRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--input", Write("click.txt", "5 click Gender Button\n")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(GameTest, ATraceThatLosesLinesFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand in for a full disk";
  // /dev/full can be opened, but writes to it fail as on a full disk. The failure thus comes after
  // the setup was accepted, which is why the code is 1 and not the 2 of a trace file that cannot
  // be opened.
  ProcessRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--trace", "/dev/full"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("writing the trace failed"), std::string::npos) << run.output;
}

TEST_F(GameTest, AReportThatLosesRowsFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand in for a full disk";
  ProcessRun run = RunTheGame({"--frames", "20", "--data-dir", Data(), "--report", "/dev/full"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("writing the report failed"), std::string::npos) << run.output;
}

TEST_F(GameTest, WindowedRunsWithAFixedStepAndTheSameSeedGiveTheSamePicture) {
  if (!CanOpenAWindow()) GTEST_SKIP() << "no OpenGL context on this machine";
  // Sixty steps of 0.0166667 make one second of game time, independent of how fast the machine
  // draws.
  const std::vector<std::string> args = {"--frames", "60", "--dt", "0.0166667", "--seed", "12345"};
  ImageData first = ScreenshotOfAWindowedRun("first", args);
  ImageData second = ScreenshotOfAWindowedRun("second", args);
  ASSERT_GT(first.width, 0);
  // Sizes come first because ShareOfPixelsThatDiffer looks only at the part both pictures share.
  ASSERT_EQ(first.width, second.width);
  ASSERT_EQ(first.height, second.height);
  // Comparing inside EXPECT_TRUE keeps a failure readable: it prints the share of differing pixels
  // instead of the bytes of both pictures.
  EXPECT_TRUE(first.rgba == second.rgba) << ShareOfPixelsThatDiffer(first, second) * 100.0 << " % of the pixels differ";
}

}  // namespace
}  // namespace lf
