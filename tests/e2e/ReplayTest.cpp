// Headless runs of the built game repeat exactly: a recorded run of pointer drags and clicks,
// played three times, and the bot's run, played twice, give the same trace byte for byte (and
// the same lines, report and store), at the default step and at one given with --dt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A player's first minute: a weaving drag with the finger lifted now and then, and a press
// of each upgrade button.
std::string RecordedInput(int frames) {
  std::ostringstream script;
  script << "# recorded: weaving across the road\n";
  bool down = false;
  for (int f = 10; f < frames; ++f) {
    int x = 270 + static_cast<int>(std::lround(150.0 * std::sin(f / 45.0)));
    if (f % 400 == 399) {
      script << f << " up " << x << " 600\n";
      down = false;
    } else if (!down) {
      script << f << " down " << x << " 600\n";
      down = true;
    } else {
      script << f << " move " << x << " 600\n";
    }
    if (f % 700 == 350) script << f << " click Damage Button\n";
    if (f % 700 == 360) script << f << " click Armor Button\n";
  }
  return script.str();
}

class Replay : public ::testing::Test {
 protected:
  struct Run {
    int exitCode;
    std::string lines;  // standard output
    std::string trace;
    std::string report;
  };

  // One run in folder `name`, from an empty store or, with `seen`, one that has shown the
  // start panel already.
  Run Play(const std::string& name, std::vector<std::string> args, bool seen = false) {
    fs::path dir = folder.path() / name;
    fs::create_directories(dir);
    if (seen) {
      fs::create_directories(dir / "data");
      Store::Open(dir / "data");
      Store::SetInt(SaveKeys::FirstLaunch, 0);
      EXPECT_TRUE(Store::Save());
      Store::Close();
    }
    args.insert(args.begin(), {LANEFIRE_GAME, "--headless", "--content", ShippedContentDir().string(), "--data-dir",
                               (dir / "data").string(), "--trace", (dir / "trace.jsonl").string(), "--report",
                               (dir / "report.csv").string()});
    ProcessRun run = RunProcess(std::move(args), STDOUT_FILENO);
    return {run.exitCode, run.output, ReadAll(dir / "trace.jsonl"), ReadAll(dir / "report.csv")};
  }

  TempFolder folder;
};

TEST_F(Replay, ARecordedInputRunThreeTimesGivesTheSameTraceByteForByte) {
  const int frames = 2400;
  fs::path script = folder.path() / "recorded.txt";
  std::ofstream(script) << RecordedInput(frames);
  for (const char* dt : {"", "0.025"}) {
    SCOPED_TRACE(*dt ? std::string("--dt ") + dt : "default step");
    std::vector<std::string> args{"--frames", std::to_string(frames), "--seed", "11", "--input", script.string()};
    if (*dt) args.insert(args.end(), {"--dt", dt});
    // The script plays from the road: no start panel to press through first.
    Run first = Play(std::string("first") + dt, args, true);
    ASSERT_EQ(first.exitCode, 0);
    // Something worth comparing: coins taken, enemies shot.
    EXPECT_NE(first.trace.find("\"MoneyCollectEvent\""), std::string::npos);
    EXPECT_NE(first.trace.find("\"EnemyKilledEvent\""), std::string::npos);
    for (const char* again : {"second", "third"}) {
      Run next = Play(again + std::string(dt), args, true);
      ASSERT_EQ(next.exitCode, 0);
      EXPECT_TRUE(next.trace == first.trace) << again << " run's trace differs";
      EXPECT_TRUE(next.report == first.report) << again << " run's report differs";
    }
  }
}

TEST_F(Replay, TheBotPlaysTheSameRunTwice) {
  for (const char* dt : {"", "0.02"}) {
    SCOPED_TRACE(*dt ? std::string("--dt ") + dt : "default step");
    std::vector<std::string> args{"--autoplay", "--frames", "6000", "--seed", "3"};
    if (*dt) args.insert(args.end(), {"--dt", dt});
    Run first = Play(std::string("bot") + dt, args);
    Run second = Play(std::string("bot again") + dt, args);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(first.lines.find("checkpoint frame="), std::string::npos);
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_TRUE(second.trace == first.trace) << "the traces differ";
    EXPECT_TRUE(second.report == first.report) << "the reports differ";
  }
}

}  // namespace
}  // namespace lf::test
