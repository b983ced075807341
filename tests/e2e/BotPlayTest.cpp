// The bot of `--autoplay` on the shipped content: a first launch through the start panel and
// the tutorial, a whole cycle of the three sections, a death and the restart at the checkpoint,
// and the reset button; each checked in the bot's lines, the trace, the store, the run report
// and both services' files.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "BotPlayFixture.h"
#include "engine/ui/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerHealthManager.h"
#include "game/track/AmbienceChunkPlacer.h"
#include "game/ui/MoneyManager.h"
#include "game/ui/OverlayController.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class BotPlay : public BotPlayFixture {};

TEST_F(BotPlay, ClearsAFullCycleOfThreeSectionsWithBothBossKindsAndTheAmbienceChange) {
  // The frame limit ends the wait without failing, so the assertion after each PlayUntil decides
  // whether the goal was reached.
  StartPlaying();
  // A death on the way costs a retry of that level, as it would a player.
  PlayUntil(30000, [&] { return Bot().Checkpoints() >= 3; });
  ASSERT_EQ(Bot().Checkpoints(), 3);
  // The number of deaths is not fixed in advance. The trace, the report and both services are held
  // against this count instead of a constant.
  const int deaths = Bot().GameOvers();
  // A condition that never holds turns PlayUntil into a plain run of that many frames.
  PlayUntil(120, [] { return false; });  // the new ambience's decor comes in

  // The bot's lines: a checkpoint per section, a boss in sections 1 and 2.
  std::vector<std::string> lines;
  // Dropping the game-over lines leaves a fixed sequence however often the bot died: three
  // checkpoints and two bosses make the five lines expected below.
  for (const std::string& line : BotLines())
    if (line.rfind("game-over ", 0) != 0) lines.push_back(line);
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
  // The cut runs from the Section key to the end of the line, which is why the expected strings
  // keep the closing brace. The trace names the section being left (0, 1, 2), the bot's lines the
  // one being entered (1, 2, 0).
  for (const std::string& line : trace)
    if (line.find("PlayerCheckpointCrossEvent") != std::string::npos) crossings.push_back(line.substr(line.find("\"Section\"")));
  EXPECT_THAT(crossings, ElementsAre("\"Section\": 0}", "\"Section\": 1}", "\"Section\": 2}"));
  // A retried level may bring its boss again, so spawns have a lower bound while boss deaths are
  // exact.
  EXPECT_GE(CountContaining(trace, "\"BossSpawnEvent\""), 2);
  EXPECT_EQ(CountContaining(trace, "\"BossDeathEvent\""), 2);
  EXPECT_EQ(CountContaining(trace, "\"GameOverEvent\""), deaths);

  // The report: two different bosses, each killed; the ambience after the cycle is the next.
  std::set<std::string> bosses;
  int bossDeaths = 0, kills = 0;
  for (const auto& row : ReportRows()) {
    // The set folds repeated spawns of one kind together, so two entries mean two different bosses
    // and not two appearances.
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
  EXPECT_EQ(CountRows(rows, "death"), deaths);
  EXPECT_EQ(CountRows(rows, "restart"), deaths);

  // The store: three levels played, back to section 0, the second ambience.
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, -1), 3);
  // Section 0 is a real value here, so the fallback is -1: a missing key cannot pass for it.
  // PlayedLevels counts finished levels and is one behind the level shown, 3 against 4.
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, -1), 0);
  EXPECT_EQ(Store::GetInt(SaveKeys::Ambience, -1), 1);
  for (const Ref<Chunk>& chunk : Get<AmbienceChunkPlacer>("Decor").SpawnedChunks())
    EXPECT_EQ(chunk->gameObject().Name(), "Decor Desert");

  // Both services: the three levels completed once each, in order; a retry starts one again.
  std::vector<std::string> analytics = AnalyticsLines();
  for (int level = 1; level <= 3; ++level) {
    // The closing quote belongs to the pattern, so "Level_1" does not also match a name such as
    // "Level_10".
    std::string name = "\"Level_" + std::to_string(level) + "\"";
    EXPECT_GE(CountContaining(analytics, "\"status\": \"start\", \"progression\": [" + name), 1) << name;
    EXPECT_EQ(CountContaining(analytics, "\"status\": \"complete\", \"progression\": [" + name), 1) << name;
  }
  EXPECT_EQ(CountContaining(analytics, "\"fail\""), deaths);
  std::vector<std::string> publisher = PublisherLines();
  EXPECT_EQ(CountContaining(publisher, "\"result\": \"win\""), 3);
  EXPECT_EQ(CountContaining(publisher, "\"result\": \"lose\""), deaths);
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(BotPlay, FromAnEmptyStoreItPressesThroughTheStartPanelAndTheTutorialIntoPlay) {
  // Has to be set before StartPlaying, which loads the scene and starts the bot.
  firstLaunch = true;
  StartPlaying();
  PlayUntil(5, [] { return false; });
  EXPECT_TRUE(Shows("Screens/Start Panel"));
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the world waits behind the start panel";
  // Frames still run while the time scale is 0, and the bot acts before each of them, so it can
  // press buttons in a stopped world.
  PlayUntil(300, [&] { return Shows("Screens/Tutorial Panel"); });
  ASSERT_TRUE(Shows("Screens/Tutorial Panel")) << "the bot presses Play";
  EXPECT_FALSE(Shows("Screens/Start Panel"));
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  PlayUntil(300, [&] { return !Shows("Screens/Tutorial Panel"); });
  ASSERT_FALSE(Shows("Screens/Tutorial Panel")) << "a tap ends the tutorial";
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Store::GetInt(SaveKeys::FirstLaunch, -1), 0) << "the start panel is saved as seen";
  // Passing through the panels prints nothing, so the first checkpoint below must be the first
  // line of the file.
  EXPECT_THAT(BotLines(), IsEmpty());

  // A death ends the wait too: the assertion then fails at once instead of after the remaining
  // frames.
  PlayUntil(3000, [&] { return Bot().Checkpoints() == 1 || Bot().GameOvers() > 0; });
  ASSERT_EQ(Bot().Checkpoints(), 1);
  std::vector<std::string> lines = BotLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr(" level=2 section=1 "));
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, -1), 1);
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, -1), 1);
  // The spaces on both sides matter: without the last one, money=12 would also match money=120.
  EXPECT_THAT(lines[0], HasSubstr(" money=" + std::to_string(Store::GetInt(SaveKeys::MoneyTotal, -1)) + " "))
      << "the bot reads the money the checkpoint saves";
  EXPECT_EQ(Get<TextLabel>("HUD/Progress/Level Caption").Text(), "Level 2") << "the bot's level is the HUD's";

  std::vector<std::string> trace = TraceLines();
  EXPECT_EQ(CountContaining(trace, "\"PlayerCheckpointCrossEvent\""), 1);
  EXPECT_EQ(CountContaining(trace, "\"GameOverEvent\""), 0);
  std::vector<std::vector<std::string>> rows = ReportRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front()[kEvent], "start");
  EXPECT_EQ(CountRows(rows, "checkpoint"), 1);
  // ElementsAre fixes the number and order of lines, so a stray failure or second start would fail
  // here. Analytics already has the start of level 2 at this point, while the publisher's file
  // below ends with the win of level 1.
  EXPECT_THAT(AnalyticsLines(), ElementsAre("{\"call\": \"initialize\"}",
                                            HasSubstr("\"start\", \"progression\": [\"Level_1\"]"),
                                            HasSubstr("\"complete\", \"progression\": [\"Level_1\""),
                                            HasSubstr("\"start\", \"progression\": [\"Level_2\"]")));
  EXPECT_THAT(PublisherLines(), ElementsAre(HasSubstr("\"level_start\", \"level\": \"level_1\""),
                                            HasSubstr("\"level_finished\", \"level\": \"level_1\", \"result\": \"win\"")));
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(BotPlay, AfterADeathItRestartsWithTheLastCheckpointsValues) {
  StartPlaying();
  PlayUntil(4000, [&] { return Bot().Checkpoints() == 1 || Bot().GameOvers() > 0; });
  ASSERT_EQ(Bot().Checkpoints(), 1);
  PlayUntil(120, [] { return false; });  // the bot shops with the checkpoint's money
  // These four come from the store after the bot has shopped. The test relies on the store still
  // holding the checkpoint's values while the wallet has moved on; they are what the restart must
  // bring back.
  const int money = Store::GetInt(SaveKeys::MoneyTotal, -1);
  const int weapon = Store::GetInt(SaveKeys::WeaponUpgradeLevel, -1);
  const int maxHealth = Store::GetInt(SaveKeys::MaxHealth, -1);
  const int health = Store::GetInt(SaveKeys::CurrentHealth, -1);
  // With no upgrade in the wallet, the comparisons after the restart could pass even if nothing
  // had been rolled back.
  ASSERT_GT(Get<MoneyManager>("HUD").DamageUpgradeLevel() + Get<MoneyManager>("HUD").HealthUpgradeLevel(), 0)
      << "the bot bought something after the checkpoint, which a death loses";

  // A hit no health survives, as an enemy's shot deals it.
  auto& hit = GameEventsHandler::Get().PlayerTakeDamageEvent;
  // The reference is to the handler's own event object, so the damage has to be in place before
  // the broadcast hands it to the listeners.
  hit.Damage = 1000;
  EventManager::Broadcast(hit);
  // Both halves are needed. The panel is also hidden before the death, so its absence alone would
  // end the wait at once; the count alone could end it before Restart is pressed.
  PlayUntil(600, [&] { return Bot().GameOvers() == 1 && !Shows("Screens/Lose Panel"); });
  ASSERT_EQ(Bot().GameOvers(), 1);
  ASSERT_FALSE(Shows("Screens/Lose Panel")) << "the bot presses Restart";
  PlayUntil(5, [] { return false; });

  MoneyManager& wallet = Get<MoneyManager>("HUD");
  EXPECT_EQ(wallet.MoneyTotal(), money);
  EXPECT_EQ(wallet.DamageUpgradeLevel(), weapon);
  // The stored maximum health is one above the upgrade level: a saved 1 means no upgrade, a saved
  // 3 means level 2.
  EXPECT_EQ(wallet.HealthUpgradeLevel(), maxHealth - 1);
  EXPECT_EQ(Get<PlayerHealthManager>("Player/Health").Health(), health);
  EXPECT_EQ(Get<TextLabel>("HUD/Money/Money Label").Text(), OverlayController::FormatN0(money));
  EXPECT_EQ(Bot().Level(), 2);
  EXPECT_EQ(Bot().Section(), 1);

  std::vector<std::string> lines = BotLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[1], StartsWith("game-over "));
  EXPECT_THAT(lines[1], HasSubstr(" level=2 section=1 "));
  // The hit of 1000 far exceeds the health, yet the line reports 0 and not a negative number.
  EXPECT_THAT(lines[1], HasSubstr(" health=0 "));
  EXPECT_EQ(CountContaining(TraceLines(), "\"GameOverEvent\""), 1);
  std::vector<std::vector<std::string>> rows = ReportRows();
  EXPECT_EQ(CountRows(rows, "death"), 1);
  EXPECT_EQ(CountRows(rows, "restart"), 1);
  for (const auto& row : rows) {
    if (row[kEvent] == "death") {
      EXPECT_THAT(row[kWhere], HasSubstr(": shot"));
    }
  }
  EXPECT_EQ(CountContaining(AnalyticsLines(), "\"fail\", \"progression\": [\"Level_2\""), 1);
  EXPECT_EQ(CountContaining(PublisherLines(), "\"result\": \"lose\""), 1);
  EXPECT_EQ(CountContaining(PublisherLines(), "\"level_start\""), 2) << "the restart starts the level again";

  // And on from there: the next checkpoint is the second.
  PlayUntil(4000, [&] { return Bot().Checkpoints() == 2 || Bot().GameOvers() > 1; });
  // The same bot plays on after the restart, so its count goes from 1 to 2 and does not begin
  // again.
  ASSERT_EQ(Bot().Checkpoints(), 2);
  EXPECT_THAT(BotLines().back(), HasSubstr(" level=3 section=2 "));
}

TEST_F(BotPlay, TheResetInTheSettingsAsksFirstThenGoesBackToAFirstLaunch) {
  StartPlaying();
  PlayUntil(4000, [&] { return Bot().Checkpoints() == 1 || Bot().GameOvers() > 0; });
  ASSERT_EQ(Bot().Checkpoints(), 1);
  const int money = Store::GetInt(SaveKeys::MoneyTotal, 0);
  // Money must be above zero for the later checks to tell anything: a wiped key reads as the
  // fallback 0, which would equal an empty purse.
  ASSERT_GT(money, 0);

  // Requests the click and runs two frames for it to take effect before the next press. The order
  // of the calls follows the panels, as each press opens the one that holds the next button.
  auto press = [&](const char* path) {
    ui().RequestClick(path);
    PlayUntil(2, [] { return false; });
  };
  press("HUD/Pause Button");
  press("Screens/Pause Panel/Settings Button");
  press("Screens/Settings Panel/Reset Button");
  ASSERT_TRUE(Shows("Screens/Reset Confirmation")) << "the settings ask before they wipe";
  press("Screens/Reset Confirmation/Box/Cancel Button");
  EXPECT_FALSE(Shows("Screens/Reset Confirmation"));
  EXPECT_EQ(Store::GetInt(SaveKeys::MoneyTotal, 0), money) << "cancelled: nothing is lost";

  // Cancelling leads back to the settings, so the reset button can be pressed again without
  // reopening them.
  press("Screens/Settings Panel/Reset Button");
  press("Screens/Reset Confirmation/Box/Reset Button");
  PlayUntil(1, [] { return false; });
  EXPECT_TRUE(Shows("Screens/Start Panel")) << "a first launch again";
  // Asks for the key itself, because reading a value could not tell a wiped entry from a stored
  // zero.
  for (const char* key : {SaveKeys::PlayedLevels, SaveKeys::MoneyTotal, SaveKeys::WeaponUpgradeLevel, SaveKeys::SectionNumber})
    EXPECT_FALSE(Store::HasKey(key)) << key;
  EXPECT_EQ(Get<MoneyManager>("HUD").MoneyTotal(), 0);
  EXPECT_EQ(Get<TextLabel>("HUD/Money/Money Label").Text(), "0");

  // A newcomer's bot takes it from there.
  NewBot({});
  // The wait counts on the new bot: the old one already stood at one checkpoint and would have
  // ended it after a single frame. The file of lines stays open across bots, hence the look at its
  // last line below.
  PlayUntil(4000, [&] { return Bot().Checkpoints() == 1 || Bot().GameOvers() > 0; });
  ASSERT_EQ(Bot().Checkpoints(), 1);
  EXPECT_THAT(BotLines().back(), HasSubstr(" level=2 section=1 "));
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, -1), 1);
  // The reset clears the store but not the services' logs, so level 1 appears twice: once from
  // before the reset and once from the new run.
  EXPECT_EQ(CountContaining(AnalyticsLines(), "\"complete\", \"progression\": [\"Level_1\""), 2)
      << "the first level is completed again after the reset";
  EXPECT_EQ(CountContaining(PublisherLines(), "\"level_start\", \"level\": \"level_1\""), 2);
}

}  // namespace
}  // namespace lf::test
