// Ten minutes of the bot on the shipped content, through the built game from an empty store:
// a newcomer's first session should cross at least six checkpoints and kill a boss.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "ShippedScene.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lf::test {
namespace {

TEST(BotRun, TenMinutesFromAnEmptyStoreCrossSixCheckpointsAndKillABoss) {
  TempFolder folder;
  ProcessRun run = RunProcess({LANEFIRE_GAME, "--headless", "--autoplay", "--frames", "36000", "--content",
                               ShippedContentDir().string(), "--data-dir", (folder.path() / "data").string()},
                              STDOUT_FILENO);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int checkpoints = 0, bosses = 0;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.rfind("checkpoint frame=", 0) == 0 || line.rfind("boss frame=", 0) == 0 ||
                line.rfind("game-over frame=", 0) == 0)
        << "a line the bot does not print: " << line;
    checkpoints += line.rfind("checkpoint ", 0) == 0;
    bosses += line.rfind("boss ", 0) == 0;
  }
  EXPECT_GE(checkpoints, 6) << run.output;
  EXPECT_GE(bosses, 1) << run.output;
}

}  // namespace
}  // namespace lf::test
