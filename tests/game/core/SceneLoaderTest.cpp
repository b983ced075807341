/*
 * Checks that the scene loader rebuilds the scene and moves the stored level. A SceneLoader call
 * only asks for the reload; the next engine.Frame carries it out, so the tests run a frame before
 * they look. The fixture's load function counts its own runs, which makes loads the number of
 * times the scene was built.
 */
#include "game/core/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"

namespace lf {
namespace {

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scene().Load([this](Scene& s) {
      ++loads;
      s.CreateObject("Marker");
    });
  }
  Engine engine;
  int loads = 0;
};

TEST_F(SceneLoaderTest, ReloadLevelRunsTheSceneAgainAtTheEndOfTheFrame) {
  SceneLoader::ReloadLevel();
  // Still 1: the call itself must not rebuild the scene while a frame could be using it.
  EXPECT_EQ(loads, 1);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(loads, 2);
  // One root means that the old Marker is gone and the new one did not join it.
  EXPECT_EQ(engine.scene().RootCount(), 1u);
}

// Subscribes on creation and is unsubscribed at teardown, as every game component is.
class CheckpointCounter : public Component {
  LF_COMPONENT(CheckpointCounter)
 public:
  // Static because a reload replaces the component; a count kept in the object would be lost with
  // it.
  static inline int heard = 0;
  void Awake() override { Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &CheckpointCounter::On>(this)); }
  void On(PlayerCheckpointCrossEvent&) { ++heard; }
};

TEST(SceneLoaderReload, LeavesNoStaleHandlerAndKeepsProcessWideState) {
  Engine engine;
  engine.scene().Load([](Scene& s) { s.CreateObject("Counter")->AddComponent<CheckpointCounter>(); });
  auto& evt = GameEventsHandler::Get().PlayerCheckpointCrossEvent;
  evt.Section = 2;
  // With time stopped, the loop below also shows that a reload does not wait for scaled time.
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 2; ++i) {
    SceneLoader::ReloadLevel();
    engine.Frame(1.0f / 60);
  }
  // The total is shared by all instances, so it is cleared before the one broadcast that counts.
  CheckpointCounter::heard = 0;
  EventManager::Broadcast(evt);
  EXPECT_EQ(CheckpointCounter::heard, 1) << "one live handler after two reloads";
  EXPECT_EQ(EventManager::ListenerCount<PlayerCheckpointCrossEvent>(), 1u);
  EXPECT_EQ(evt.Section, 2) << "payloads survive a reload";
  EXPECT_EQ(Time::TimeScale(), 0.0f) << "so does the time scale";
  // The time scale is process-wide and would otherwise stay at 0 for later tests.
  Time::SetTimeScale(1.0f);
}

TEST_F(SceneLoaderTest, LevelStepsMoveTheStoredLevelAndReload) {
  struct Case {
    const char* name;
    bool stored;
    int level;
    void (*step)();
    int expectedLevel;  // -1: still absent
    bool reloads;
  };
  // An absent level counts as 1, so next stores 2 while previous has nowhere to go. Level 1 is the
  // lowest: stepping back from it neither writes nor reloads.
  const Case cases[] = {
      {"next from absent counts from 1", false, 0, &SceneLoader::LoadNextLevel, 2, true},
      {"next from 4", true, 4, &SceneLoader::LoadNextLevel, 5, true},
      {"previous from 3", true, 3, &SceneLoader::LoadPreviousLevel, 2, true},
      {"previous from absent does nothing", false, 0, &SceneLoader::LoadPreviousLevel, -1, false},
      {"previous from 1 does nothing", true, 1, &SceneLoader::LoadPreviousLevel, 1, false},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    if (c.stored) {
      Store::SetInt(SaveKeys::Level, c.level);
      // Saved here so that the check for pending writes below sees only what the step left.
      Store::Save();
    }
    int before = loads;
    c.step();
    // The frame runs even where no reload is expected, so that a wrongly requested one would show
    // in the count.
    engine.Frame(1.0f / 60);
    // Asking for the key first tells an absent level from a stored one; stepping back from an
    // absent level must not create it.
    EXPECT_EQ(Store::HasKey(SaveKeys::Level) ? Store::GetInt(SaveKeys::Level, 0) : -1, c.expectedLevel) << c.name;
    EXPECT_EQ(loads - before, c.reloads ? 1 : 0) << c.name;
    EXPECT_FALSE(Store::Current().HasPendingWrites()) << c.name << ": a step saves at once";
  }
}

}  // namespace
}  // namespace lf
