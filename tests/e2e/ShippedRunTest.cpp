// A newcomer's whole run in the shipped scene, from an empty store: the start panel and the
// tutorial hold the world still, play brings coins, boosters and upgrades, a checkpoint
// advances the section, a kill zone ends the run, the lose panel's restart starts again at the
// checkpoint, and both report files hold exactly the lines of that run.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Screen.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/scene/Connections.h"
#include "engine/ui/TextLabel.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SaveKeys.h"
#include "game/pickups/KillZone.h"
#include "game/player/PlayerMover.h"
#include "game/ui/MoneyManager.h"
#include "game/ui/OverlayController.h"
#include "game/ui/RunTally.h"
#include "support/FileLines.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

// What the bus told of the run, with the scaled seconds of play at each checkpoint and death.
struct RunTally {
  int coins = 0, kills = 0, boosters = 0, upgrades = 0, checkpoints = 0, gameOvers = 0;
  double playSeconds = 0.0;  // scaled seconds of the frames finished so far
  std::vector<double> checkpointTimes, gameOverTimes;
  Connections subscriptions;

  // After the process state is reset, which empties the bus.
  void Listen() {
    subscriptions.Add(EventManager::AddListener<MoneyCollectEvent, &RunTally::OnCoin>(this));
    subscriptions.Add(EventManager::AddListener<EnemyKilledEvent, &RunTally::OnKill>(this));
    subscriptions.Add(EventManager::AddListener<BoosterSpeedCollectEvent, &RunTally::OnBooster>(this));
    subscriptions.Add(EventManager::AddListener<BoosterWeaponCollectEvent, &RunTally::OnBooster>(this));
    subscriptions.Add(EventManager::AddListener<BoosterMoneyCollectEvent, &RunTally::OnBooster>(this));
    subscriptions.Add(EventManager::AddListener<PlayerDPSUpgradeEvent, &RunTally::OnUpgrade>(this));
    subscriptions.Add(EventManager::AddListener<PlayerArmorUpgradeEvent, &RunTally::OnUpgrade>(this));
    subscriptions.Add(EventManager::AddListener<PlayerCheckpointCrossEvent, &RunTally::OnCheckpoint>(this));
    subscriptions.Add(EventManager::AddListener<GameOverEvent, &RunTally::OnGameOver>(this));
  }
  void OnCoin(MoneyCollectEvent&) { ++coins; }
  void OnKill(EnemyKilledEvent&) { ++kills; }
  void OnBooster(BoosterEvent& e) { boosters += e.Toggle; }
  void OnUpgrade(GameEvent&) { ++upgrades; }
  void OnCheckpoint(PlayerCheckpointCrossEvent&) {
    ++checkpoints;
    checkpointTimes.push_back(playSeconds);
  }
  void OnGameOver(GameOverEvent&) {
    ++gameOvers;
    gameOverTimes.push_back(playSeconds);
  }
};

// Whole seconds as the reports give them: halves go to the even neighbour.
std::string Seconds(double seconds) { return std::to_string(static_cast<long long>(std::nearbyint(seconds))); }

class ShippedRunTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    firstLaunch = true;
    tally.Listen();
    Screen::SetSize(540, 960);
  }
  void TearDown() override {
    ShippedScene::TearDown();
    Screen::Reset();
  }

  void Frame() {
    Step();
    tally.playSeconds += Time::DeltaTime();
  }
  bool Shows(std::string_view panel) { return Find(panel).ActiveInHierarchy(); }
  bool Click(std::string_view button) { return ui().ClickByName(engine().scene(), button); }
  float PlayerX() { return Find("Player").transform().Position().x; }

  // Puts a finger down on the upper screen and draws it sideways over a few frames, so that the
  // player ends near `x` (the drag maps the view's width onto strafeSpeed). The UI hears the
  // finger too, as in the game: that height is clear of every button of play and of the pause
  // panel.
  void SteerTo(float x) {
    constexpr float kY = 300.0f;
    const float border = Get<PlayerMover>("Player").movementBorder - 0.2f;
    float dx = (std::clamp(x, -border, border) - PlayerX()) / Get<PlayerMover>("Player").strafeSpeed * 540.0f;
    auto& pointer = input().pointer();
    pointer.Inject({PointerAction::Down, {270.0f, kY}});
    Frame();
    for (int f = 1; f <= 6; ++f) {
      pointer.Inject({PointerAction::Move, {270.0f + dx * f / 6.0f, kY}});
      Frame();
    }
    pointer.Inject({PointerAction::Up, {270.0f + dx, kY}});
    Frame();
  }

  // The x of the nearest kill zone ahead of the player, if one is on the road.
  std::optional<float> KillZoneAhead() {
    std::optional<float> x;
    float nearest = 1e9f;
    for (Component* c : engine().scene().Components()) {
      auto* zone = dynamic_cast<KillZone*>(c);
      if (!zone || !zone->gameObject().ActiveInHierarchy()) continue;
      Vec3 p = zone->transform().Position();
      if (p.z > 1.0f && p.z < nearest) nearest = p.z, x = p.x;
    }
    return x;
  }

  void TryEveryUpgrade() {
    for (const char* button : {"HUD/Upgrades/Damage Button", "HUD/Upgrades/Armor Button", "HUD/Upgrades/Money Button"})
      EXPECT_TRUE(Click(button)) << button;
  }

  RunTally tally;
};

TEST_F(ShippedRunTest, ANewcomersRunFromTheStartPanelToARestartAtTheCheckpoint) {
  Load();
  ShieldPlayerFromFire();  // the run ends where the test steers it, not to a lucky shot
  Frame();
  ASSERT_TRUE(Shows("Screens/Start Panel"));
  Step(30);
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "the world stands under the start panel";
  EXPECT_EQ(Store::GetInt(SaveKeys::FirstLaunch, 1), 0);

  ASSERT_TRUE(Click("Start Button"));
  Frame();
  EXPECT_FALSE(Shows("Screens/Start Panel"));
  ASSERT_TRUE(Shows("Screens/Tutorial Panel"));
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "and under the tutorial";
  input().pointer().Inject({PointerAction::Down, {270.0f, 700.0f}});
  Frame();
  input().pointer().Inject({PointerAction::Up, {270.0f, 700.0f}});
  Frame();
  EXPECT_FALSE(Shows("Screens/Tutorial Panel"));
  EXPECT_EQ(Time::TimeScale(), 1.0f);

  // Straight down the middle, buying whatever the money allows, up to the first checkpoint.
  for (int f = 0; f < 4000 && tally.checkpoints == 0; ++f) {
    Frame();
    if (f % 30 == 0) TryEveryUpgrade();
  }
  ASSERT_EQ(tally.checkpoints, 1);
  EXPECT_GT(tally.coins, 0);
  EXPECT_GT(tally.boosters, 0);
  EXPECT_GT(tally.upgrades, 0);
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, 0), 1) << "the checkpoint advances the section";
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), 1);
  const int moneyAtCheckpoint = Store::GetInt(SaveKeys::MoneyTotal, 0);
  const int weaponAtCheckpoint = Store::GetInt(SaveKeys::WeaponUpgradeLevel, 0);
  EXPECT_EQ(Find("HUD/Progress/Level Caption").GetComponent<TextLabel>()->Text(), "Level 2");

  // Onto the lane of the next kill zone, which ends the run.
  for (int f = 0; f < 6000 && tally.gameOvers == 0; ++f) {
    if (std::optional<float> lane = KillZoneAhead(); lane && std::abs(*lane - PlayerX()) > 0.5f) SteerTo(*lane);
    Frame();
  }
  ASSERT_EQ(tally.gameOvers, 1);
  const int coins = tally.coins, kills = tally.kills;
  const double seconds = tally.playSeconds;
  Frame();
  ASSERT_TRUE(Shows("Screens/Lose Panel"));
  // The panel tells what the restart will give back, and sums up the run that ended.
  const int armorAtCheckpoint = Store::GetInt(SaveKeys::MaxHealth, 1) - 1;
  const int incomeAtCheckpoint = Store::GetInt(SaveKeys::MoneyUpgradeLevel, 0);
  EXPECT_EQ(Find("Screens/Lose Panel/Keeps/Figures").GetComponent<TextLabel>()->Text(),
            "Money " + OverlayController::FormatN0(moneyAtCheckpoint) + " | Damage " + std::to_string(weaponAtCheckpoint) +
                " | Armor " + std::to_string(armorAtCheckpoint) + " | Income " + std::to_string(incomeAtCheckpoint));
  const float metres = Get<lf::RunTally>("Screens").Distance();
  EXPECT_GT(metres, 6.0f * seconds) << "no slower than in water all the way";
  EXPECT_LT(metres, 18.0f * seconds) << "no faster than boosted all the way";
  EXPECT_EQ(Find("Screens/Lose Panel/Run/Figures").GetComponent<TextLabel>()->Text(),
            OverlayController::FormatN0(static_cast<int>(std::lround(metres))) + " m | " + std::to_string(kills) +
                (kills == 1 ? " kill | " : " kills | ") + std::to_string(coins) + (coins == 1 ? " coin" : " coins"));
  Step(30);
  EXPECT_EQ(Get<lf::RunTally>("Screens").Distance(), metres) << "the tally stops at the game over";

  ASSERT_TRUE(Click("Restart Button"));
  Step(2);
  EXPECT_FALSE(Shows("Screens/Lose Panel"));
  EXPECT_FALSE(Shows("Screens/Start Panel")) << "a restart shows no start panel";
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Get<MoneyManager>("HUD").MoneyTotal(), moneyAtCheckpoint) << "the money of the last checkpoint";
  EXPECT_EQ(Get<MoneyManager>("HUD").DamageUpgradeLevel(), weaponAtCheckpoint);
  EXPECT_EQ(Get<MoneyManager>("HUD").HealthUpgradeLevel(), armorAtCheckpoint);
  EXPECT_EQ(Get<MoneyManager>("HUD").MoneyUpgradeLevel(), incomeAtCheckpoint);
  EXPECT_EQ(Store::GetInt(SaveKeys::SectionNumber, 0), 1);
  EXPECT_EQ(Find("HUD/Progress/Level Caption").GetComponent<TextLabel>()->Text(), "Level 2");

  const std::string levelTime = Seconds(tally.checkpointTimes[0]);
  const std::string deathTime = Seconds(tally.gameOverTimes[0] - tally.checkpointTimes[0]);
  BackgroundWriter::Shared().Flush();
  EXPECT_EQ(ReadLines(dataFolder.path() / "analytics.jsonl"),
            (std::vector<std::string>{
                R"({"call": "initialize"})",
                R"({"call": "progression", "status": "start", "progression": ["Level_1"]})",
                R"({"call": "progression", "status": "complete", "progression": ["Level_1", "PlayTime_)" + levelTime +
                    R"("]})",
                R"({"call": "progression", "status": "start", "progression": ["Level_2"]})",
                R"({"call": "progression", "status": "fail", "progression": ["Level_2", "PlayTime_)" + deathTime +
                    R"("]})",
                R"({"call": "initialize"})",
                R"({"call": "progression", "status": "start", "progression": ["Level_2"]})",
            }));
  EXPECT_EQ(ReadLines(dataFolder.path() / "publisher.jsonl"),
            (std::vector<std::string>{
                R"({"call": "level_start", "level": "level_1", "measureFps": true, "skin": "", "gameType": ""})",
                R"({"call": "level_finished", "level": "level_1", "result": "win", "reason": "", "enemy": "", "gameType": ""})",
                R"({"call": "level_finished", "level": "level_2", "result": "lose", "reason": "", "enemy": "", "gameType": ""})",
                R"({"call": "level_start", "level": "level_2", "measureFps": true, "skin": "", "gameType": ""})",
            }));
  EXPECT_THAT(Problems(), IsEmpty());
}

// A player with the keys alone: Return starts and leaves the tutorial; in play it presses
// nothing until Tab has moved the focus onto the HUD's buttons, which it then walks.
TEST_F(ShippedRunTest, TheKeysAloneStartPlayAndReachTheGenderAndUpgradeButtons) {
  Load();
  ShieldPlayerFromFire();
  Frame();
  auto press = [&](Key key) {
    input().keyboard().Inject(key, true);
    Frame();
    input().keyboard().Inject(key, false);
    Frame();
  };
  press(Key::Enter);
  ASSERT_TRUE(Shows("Screens/Tutorial Panel"));
  press(Key::Enter);
  ASSERT_FALSE(Shows("Screens/Tutorial Panel"));
  ASSERT_EQ(Time::TimeScale(), 1.0f);

  const int gender = Store::GetInt(SaveKeys::Gen, 1);
  press(Key::Enter);
  EXPECT_EQ(Store::GetInt(SaveKeys::Gen, 1), gender) << "no button was chosen yet";
  press(Key::Tab);
  ASSERT_NE(ui().FocusedButton(), nullptr);
  EXPECT_EQ(ui().FocusedButton()->gameObject().Name(), "Gender Button");
  press(Key::Enter);
  EXPECT_NE(Store::GetInt(SaveKeys::Gen, 1), gender);
  press(Key::Tab);
  EXPECT_EQ(ui().FocusedButton()->gameObject().Name(), "Damage Button");
  EXPECT_THAT(Problems(), IsEmpty());
}

// The shipped pause: it holds the world and the drag still, its settings show and change the
// stored values, and resume gives the run back as it was.
TEST_F(ShippedRunTest, ThePauseHoldsTheWorldAndTheDragAndGivesThemBack) {
  firstLaunch = false;
  Load();
  ShieldPlayerFromFire();
  Step(30);
  ASSERT_TRUE(Click("Pause Button"));
  Frame();
  ASSERT_TRUE(Shows("Screens/Pause Panel"));
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  const float x = PlayerX();
  SteerTo(x + 2.0f);
  EXPECT_FLOAT_EQ(PlayerX(), x) << "a drag on the pause panel does not strafe";

  ASSERT_TRUE(Click("Settings Button"));
  Frame();
  ASSERT_TRUE(Shows("Screens/Settings Panel"));
  EXPECT_EQ(Find("Screens/Settings Panel/Music/Bar/Value").GetComponent<TextLabel>()->Text(), "80%");
  ASSERT_TRUE(Click("Screens/Settings Panel/Drag Sensitivity/Raise"));
  EXPECT_FLOAT_EQ(PlayerSettings::DragSensitivity(), 1.1f);
  input().keyboard().Inject(Key::Escape, true);
  Frame();
  EXPECT_FALSE(Shows("Screens/Settings Panel")) << "Escape closes the settings first";
  EXPECT_TRUE(Shows("Screens/Pause Panel"));

  ASSERT_TRUE(Click("Resume Button"));
  Frame();
  EXPECT_FALSE(Shows("Screens/Pause Panel"));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  SteerTo(x + 1.0f);
  EXPECT_GT(PlayerX(), x + 0.5f) << "the drag works again";
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
