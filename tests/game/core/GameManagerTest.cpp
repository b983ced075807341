/*
 * Checks what GameManager reports over a run by reading back the files of the analytics and
 * publisher clients. Load builds the scene, Frames moves time on in half seconds, and
 * CrossCheckpoint and GameOver drive the manager through broadcasts. Written flushes the
 * background writer before it reads, since lines reach the files later than the calls that make
 * them. The level reported is the stored count of played levels plus one. Further tests cover the
 * play timer, clients that are closed or cannot write, and the save on quitting.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/BackgroundWriter.h"
#include "engine/scene/Engine.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/SceneLoader.h"
#include "support/FileLines.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

// Builds the whole expected line. Lines are compared as text, so the order of the keys and the
// spacing count too.
std::string Progression(const char* status, const std::string& first) {
  return std::string(R"({"call": "progression", "status": ")") + status + R"(", "progression": [")" + first + R"("]})";
}
// With two parts, the second is the play time that goes with a completed or failed level.
std::string Progression(const char* status, const std::string& first, const std::string& second) {
  return std::string(R"({"call": "progression", "status": ")") + status + R"(", "progression": [")" + first +
         R"(", ")" + second + R"("]})";
}
// The publisher's level names are in lower case, level_1, where the analytics lines have Level_1.
std::string LevelStart(const std::string& level) {
  return R"({"call": "level_start", "level": ")" + level + R"(", "measureFps": true, "skin": "", "gameType": ""})";
}
std::string LevelFinished(const std::string& level, const char* result) {
  return R"({"call": "level_finished", "level": ")" + level + R"(", "result": ")" + result +
         R"(", "reason": "", "enemy": "", "gameType": ""})";
}
const std::string kInitialize = R"({"call": "initialize"})";

// A scene of one GameManager, with both service clients writing into a fresh data directory.
// Frames of half a second keep every sum of frame times exact.
class GameManagerTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.5f;

  void SetUp() override {
    // Both clients are open before a scene is loaded, because the manager already reports when it
    // starts.
    AnalyticsClient::Open(folder.path());
    PublisherClient::Open(folder.path());
  }
  void TearDown() override {
    // The scene goes first, while the clients are still open. Time is process-wide, so it is reset
    // for the next test.
    engine.scene().Unload();
    PublisherClient::Close();
    AnalyticsClient::Close();
    Time::Reset();
  }

  void Load() {
    // A reload runs this function again, which also points manager at the new component instead of
    // the destroyed one.
    engine.scene().Load([this](Scene& s) { manager = s.CreateObject("Game Manager")->AddComponent<GameManager>(); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // What the checkpoint does: its broadcast, then one more level played.
  void CrossCheckpoint() {
    // The broadcast comes before the count goes up, so the handler still sees the old number: with
    // 4 stored it completes Level_5 and starts Level_6.
    EventManager::Broadcast(GameEventsHandler::Get().PlayerCheckpointCrossEvent);
    Store::SetInt(SaveKeys::PlayedLevels, Store::GetInt(SaveKeys::PlayedLevels, 0) + 1);
  }
  static void GameOver() { EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent); }

  std::vector<std::string> Analytics() const { return Written(AnalyticsClient::kFileName); }
  std::vector<std::string> Publisher() const { return Written(PublisherClient::kFileName); }
  // The lines of a file the clients write to, once the writer has written them.
  std::vector<std::string> Written(const char* file) const {
    BackgroundWriter::Shared().Flush();
    return test::ReadLines(folder.path() / file);
  }

  TempFolder folder;
  Engine engine;
  GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, AnEmptyStoreStartsLevelOne) {
  Load();
  Frames(1);
  EXPECT_EQ(Analytics(), (std::vector<std::string>{kInitialize, Progression("start", "Level_1")}));
  EXPECT_EQ(Publisher(), (std::vector<std::string>{LevelStart("level_1")}));
}

TEST_F(GameManagerTest, ThePlayTimeIsRoundedHalvesToEven) {
  struct Case {
    const char* name;
    int frames;  // of half a second
    const char* reported;
  };
  // At half a second a frame, 5 frames make 2.5 s and 7 make 3.5 s. Rounding halves up would give
  // 3 and 4, so the first case is the one that tells the two rules apart, along with 0.5.
  const Case cases[] = {
      {"2.5 goes down to the even 2", 5, "PlayTime_2"},
      {"3.5 goes up to the even 4", 7, "PlayTime_4"},
      {"3.0 stays", 6, "PlayTime_3"},
      {"0.5 goes down to 0", 1, "PlayTime_0"},
  };
  for (const Case& c : cases) {
    // Each case a first run: no level played yet, time from frame 0.
    Store::UseMemory();
    Time::Reset();
    // The file is removed so that a case counts just its own four lines: initialize, start,
    // complete and the start of the next level.
    std::filesystem::remove(folder.path() / AnalyticsClient::kFileName);
    Load();
    Frames(c.frames);
    CrossCheckpoint();
    auto lines = Analytics();
    ASSERT_EQ(lines.size(), 4u) << c.name;
    EXPECT_EQ(lines[2], Progression("complete", "Level_1", c.reported)) << c.name;
  }
}

TEST_F(GameManagerTest, TheFirstAdditionComesAtOnceAndEachFrameAddsItsScaledTime) {
  Load();
  Frames(1);
  EXPECT_EQ(manager->PlayTimer(), 0.5f) << "the first frame counts";
  Time::SetTimeScale(0.0f);
  Frames(4);
  EXPECT_EQ(manager->PlayTimer(), 0.5f) << "a time scale of 0 holds the timer";
  Time::SetTimeScale(1.0f);
  // Two frames add one second to the held 0.5. Had the four frames at scale 0 counted as well, the
  // timer would read 3.5.
  Frames(2);
  EXPECT_EQ(manager->PlayTimer(), 1.5f);
}

// Stored "PlayedLevels" 4, one checkpoint, a death, a restart.
TEST_F(GameManagerTest, ARunFromLevelFiveWritesTheReportsInOrder) {
  Store::SetInt(SaveKeys::PlayedLevels, 4);
  Load();
  Frames(6);  // 3 s
  CrossCheckpoint();
  // The timer starts over at the checkpoint: 1.5 s rounds to 2, where a timer running on would
  // hold 4.5 s and report 4.
  Frames(3);  // 1.5 s since the checkpoint
  GameOver();
  Frames(2);
  SceneLoader::ReloadLevel();
  Frames(2);  // the reload ends the first; the new manager starts in the second

  // One more than the stored 4, from the checkpoint; neither the death nor the restart changes the
  // count.
  EXPECT_EQ(Store::GetInt(SaveKeys::PlayedLevels, 0), 5);
  EXPECT_EQ(Analytics(), (std::vector<std::string>{
                             kInitialize,
                             Progression("start", "Level_5"),
                             Progression("complete", "Level_5", "PlayTime_3"),
                             Progression("start", "Level_6"),
                             Progression("fail", "Level_6", "PlayTime_2"),
                             kInitialize,
                             Progression("start", "Level_6"),
                         }));
  // Unlike analytics, the publisher hears of no level start at the checkpoint. Its start of
  // level_6 comes from the manager built by the reload.
  EXPECT_EQ(Publisher(), (std::vector<std::string>{
                             LevelStart("level_5"),
                             LevelFinished("level_5", "win"),
                             LevelFinished("level_6", "lose"),
                             LevelStart("level_6"),
                         }));
}

TEST_F(GameManagerTest, EveryGameOverIsReportedAndTheTimerGoesOn) {
  Load();
  Frames(2);
  GameOver();
  Frames(2);
  GameOver();
  auto lines = Analytics();
  ASSERT_EQ(lines.size(), 4u);
  // Two frames make 1 s at the first game over and four make 2 s at the second, so a game over
  // does not reset the timer.
  EXPECT_EQ(lines[2], Progression("fail", "Level_1", "PlayTime_1"));
  EXPECT_EQ(lines[3], Progression("fail", "Level_1", "PlayTime_2"));
  // One level start and two losses.
  EXPECT_EQ(Publisher().size(), 3u);
}

TEST_F(GameManagerTest, WithoutThePublisherEachReportIsSkippedWithOneLine) {
  PublisherClient::Close();
  test::LogCapture log;
  Load();
  Frames(1);
  CrossCheckpoint();
  GameOver();
  // One warning each for the level start, the win at the checkpoint and the loss.
  EXPECT_EQ(log.Count(Log::Level::Warning), 3u);
  EXPECT_TRUE(log.Mentions("publisher"));
  // Initialize, start, complete, the start of level 2 and the fail.
  EXPECT_EQ(Analytics().size(), 5u) << "analytics still reports";
  EXPECT_FALSE(std::filesystem::exists(folder.path() / PublisherClient::kFileName));
}

// Handlers after the manager still hear the broadcast when both files cannot be written.
class CheckpointListener : public Component {
  LF_COMPONENT(CheckpointListener)
 public:
  int heard = 0;
  // Own ties the subscription to the component, so it ends when the component is torn down.
  void Awake() override { Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &CheckpointListener::On>(this)); }
  void On(PlayerCheckpointCrossEvent&) { ++heard; }
};

TEST_F(GameManagerTest, UnwritableServiceFilesAreLoggedAndTheBroadcastGoesOn) {
  // This folder does not exist, so what the clients try to write later fails.
  AnalyticsClient::Open(folder.path() / "missing");
  PublisherClient::Open(folder.path() / "missing");
  test::LogCapture log;
  CheckpointListener* listener = nullptr;
  engine.scene().Load([&](Scene& s) {
    s.CreateObject("Game Manager")->AddComponent<GameManager>();
    listener = s.CreateObject("Listener")->AddComponent<CheckpointListener>();
  });
  Frames(1);
  EXPECT_NO_THROW(CrossCheckpoint());
  EXPECT_EQ(listener->heard, 1);
  // The writes are done by the background writer, so their failures are complete in the log only
  // after the flush.
  BackgroundWriter::Shared().Flush();
  EXPECT_EQ(log.Count(Log::Level::Warning), 2u) << "one line for each client's run of failures";
}

TEST_F(GameManagerTest, QuittingSavesTheStore) {
  // A store on disk is needed here, since the value has to survive a close and a reopen.
  Store::Open(folder.path());
  Load();
  Frames(1);
  Store::SetInt(SaveKeys::MoneyTotal, 77);
  engine.Quit();
  // As unsaved values are dropped here, the 77 read below can only have been saved by Quit.
  Store::Close();  // drops what was not saved
  Store::Open(folder.path());
  EXPECT_EQ(Store::GetInt(SaveKeys::MoneyTotal, 0), 77);
  // Moves the store off the temporary folder before the fixture removes it.
  Store::UseMemory();
}

}  // namespace
}  // namespace lf
