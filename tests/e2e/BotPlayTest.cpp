// The bot of `--autoplay` on the shipped content: a whole cycle of the three sections, checked
// in the bot's lines, the trace, the store, the run report and both services' files.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "BotPlayFixture.h"
#include "game/core/SaveKeys.h"
#include "game/track/AmbienceChunkPlacer.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class BotPlay : public BotPlayFixture {};

TEST_F(BotPlay, ClearsAFullCycleOfThreeSectionsWithBothBossKindsAndTheAmbienceChange) {
  StartPlaying();
  PlayUntil(20000, [&] { return Bot().Checkpoints() >= 3 || Bot().GameOvers() > 0; });
  ASSERT_EQ(Bot().GameOvers(), 0) << "this seed's run should live through the cycle";
  ASSERT_EQ(Bot().Checkpoints(), 3);
  PlayUntil(120, [] { return false; });  // the new ambience's decor comes in

  // The bot's lines: a checkpoint per section, a boss in sections 1 and 2.
  std::vector<std::string> lines = BotLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[0], StartsWith("checkpoint frame="));
  EXPECT_THAT(lines[0], HasSubstr(" level=2 section=1 "));
  EXPECT_THAT(lines[1], StartsWith("boss "));
  EXPECT_THAT(lines[2], HasSubstr(" level=3 section=2 "));
  EXPECT_THAT(lines[3], StartsWith("boss "));
  EXPECT_THAT(lines[4], HasSubstr(" level=4 section=0 "));
  EXPECT_EQ(Bot().BossKills(), 2);

  // The trace: sections 0, 1, 2 crossed in turn, two bosses dead, the ambience changed once.
  std::vector<std::string> trace = TraceLines();
  std::vector<std::string> crossings;
  for (const std::string& line : trace)
    if (line.find("PlayerCheckpointCrossEvent") != std::string::npos) crossings.push_back(line.substr(line.find("\"Section\"")));
  EXPECT_THAT(crossings, ElementsAre("\"Section\": 0}", "\"Section\": 1}", "\"Section\": 2}"));
  EXPECT_EQ(CountContaining(trace, "\"BossSpawnEvent\""), 2);
  EXPECT_EQ(CountContaining(trace, "\"BossDeathEvent\""), 2);
  EXPECT_EQ(CountContaining(trace, "\"GameOverEvent\""), 0);

  // The report: two different bosses, each killed; the ambience after the cycle is the next.
  std::set<std::string> bosses;
  int bossDeaths = 0, kills = 0;
  for (const auto& row : ReportRows()) {
    if (row[kEvent] == "boss") bosses.insert(row[kWhere]);
    bossDeaths += row[kEvent] == "boss_death";
    kills += row[kEvent] == "kill";
  }
  EXPECT_EQ(bosses.size(), 2u) << "the mini boss and the big boss are different kinds";
  EXPECT_EQ(bossDeaths, 2);
  EXPECT_EQ(kills, Bot().Kills()) << "the bot counts every kill it can see";
  std::vector<std::vector<std::string>> rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()[kAmbience], "1");
  EXPECT_EQ(rows.back()[kLevel], "4");

  // The store: three levels played, back to section 0, the second ambience.
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, -1), 3);
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, -1), 0);
  EXPECT_EQ(Store::GetInt(SaveKeys::Ambience, -1), 1);
  for (const Ref<Chunk>& chunk : Get<AmbienceChunkPlacer>("Decor").SpawnedChunks())
    EXPECT_EQ(chunk->gameObject().Name(), "Decor Desert");

  // Both services: the three levels started and completed, in order.
  std::vector<std::string> analytics = AnalyticsLines();
  for (int level = 1; level <= 3; ++level) {
    std::string name = "\"Level_" + std::to_string(level) + "\"";
    EXPECT_EQ(CountContaining(analytics, "\"status\": \"start\", \"progression\": [" + name), 1) << name;
    EXPECT_EQ(CountContaining(analytics, "\"status\": \"complete\", \"progression\": [" + name), 1) << name;
  }
  EXPECT_EQ(CountContaining(analytics, "\"fail\""), 0);
  std::vector<std::string> publisher = PublisherLines();
  EXPECT_EQ(CountContaining(publisher, "\"level_finished\""), 3);
  EXPECT_EQ(CountContaining(publisher, "\"result\": \"win\""), 3);
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
