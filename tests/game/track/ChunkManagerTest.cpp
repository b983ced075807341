/*
 * Checks how the track's speed follows its base, water, the speed booster and a game over, and how
 * the chunks move by it. LoadTrack from the fixture sets the base speed, broadcasts change it at
 * once, and Step lets the chunks move. The movement tests use a speed of 10, which comes to one
 * unit per frame, so expected positions can be counted in frames.
 */
#include "game/track/ChunkManager.h"

#include "TrackFixture.h"
#include "game/core/EventManager.h"

namespace lf::test {
namespace {

class ChunkManagerTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    levels = {MakeLevel({"A"}), MakeLevel({"B"})};
  }
  // Toggle lives in an event object shared by the tests, so it is set before each broadcast and
  // stays as it was left.
  static void Water(bool on) {
    auto& e = GameEventsHandler::Get().SlowDownEvent;
    e.Toggle = on;
    EventManager::Broadcast(e);
  }
  static void Booster(bool on) {
    auto& e = GameEventsHandler::Get().BoosterSpeedCollectEvent;
    e.Toggle = on;
    EventManager::Broadcast(e);
  }
};

TEST_F(ChunkManagerTest, SpeedCombinesBaseWithWaterBoosterAndGameOver) {
  struct Case {
    const char* name;
    bool water, booster, gameOver, waterAfter;
    float expected;
  };
  // base 10, water x0.5, booster x1.5
  const Case cases[] = {
      {"plain", false, false, false, false, 10.0f},
      {"water", true, false, false, false, 5.0f},
      {"booster", false, true, false, false, 15.0f},
      {"water and booster", true, true, false, false, 7.5f},
      {"game over stops", false, false, true, false, 0.0f},
      {"water exit after game over moves again", true, false, true, true, 10.0f},
  };
  for (const Case& c : cases) {
    LoadTrack(10.0f);
    // Set after loading but before the events, since the speed is worked out with these factors
    // when an event arrives. With both active it is 10 * 0.5 * 1.5 = 7.5.
    manager->slowDownEffect = 0.5f;
    manager->speedUpEffect = 1.5f;
    if (c.water) Water(true);
    if (c.booster) Booster(true);
    if (c.gameOver) EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
    if (c.waterAfter) Water(false);
    EXPECT_FLOAT_EQ(manager->Speed(), c.expected) << c.name;
    // Leaves both shared event objects switched off; their Toggle would otherwise stay true beyond
    // this case.
    Water(false);
    Booster(false);
  }
}

TEST_F(ChunkManagerTest, SecondBoosterDoesNotSquareTheFactorAndOverlappingWaterResets) {
  LoadTrack(10.0f);
  manager->speedUpEffect = 2.0f;
  Booster(true);
  Booster(true);
  // 10 * 2 = 20 and not 40: the booster is a state that is on or off, so one switch-off is enough
  // to end it as well.
  EXPECT_FLOAT_EQ(manager->Speed(), 20.0f);
  Booster(false);
  Water(true);
  Water(true);  // a second zone
  Water(false);  // leaving the first one
  // Water is not counted either. Two entries and one exit give the full speed, even with the
  // second zone not left yet.
  EXPECT_FLOAT_EQ(manager->Speed(), 10.0f);
}

TEST_F(ChunkManagerTest, AnnouncesTheBaseSpeedOnceToThoseCreatedBefore) {
  struct Listener {
    float heard = -1.0f;
    int count = 0;
    void On(LevelSpeedChangeEvent& e) {
      heard = e.Speed;
      ++count;
    }
  } early;
  // Must come before LoadTrack, as the announcement is made once and is not repeated for later
  // listeners.
  Connection listening = EventManager::AddListener<LevelSpeedChangeEvent>(&early, &Listener::On);
  LoadTrack(7.0f);
  // Changes the speed but brings no second announcement; the value heard stays the base of 7.
  Booster(true);
  Step(5);
  Heard<LevelSpeedChangeEvent> late;
  Step(5);
  // The listener is a local object, so it is taken off before it goes out of scope.
  listening.Disconnect();
  EXPECT_EQ(early.count, 1);
  EXPECT_FLOAT_EQ(early.heard, 7.0f);
  EXPECT_EQ(late.Count(), 0u) << "a listener created after the manager never hears it";
  Booster(false);
}

TEST_F(ChunkManagerTest, ChunksMoveBySpeedTimesScaledFrameTime) {
  LoadTrack(10.0f);
  Step();  // Start, then one movement
  Chunk& first = *placer->SpawnedChunks().front();
  EXPECT_FLOAT_EQ(first.EndZ(), -1.0f);
  Time::SetTimeScale(0.0f);
  Step(3);
  EXPECT_FLOAT_EQ(first.EndZ(), -1.0f) << "a time scale of 0 freezes the track";
  Time::SetTimeScale(1.0f);
  Step();
  EXPECT_FLOAT_EQ(first.EndZ(), -2.0f);
}

// A component standing between the chunks in creation order that ends the run in its
// LateUpdate, as an enemy's shot does when it hits the player.
class GameOverInLateUpdate : public Component {
  LF_COMPONENT(GameOverInLateUpdate)
 public:
  // Fires once for each time the test sets `fire`, in the middle of the frame's movement and not
  // between frames.
  void LateUpdate() override {
    if (fire) EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
    fire = false;
  }
  bool fire = false;
};

TEST_F(ChunkManagerTest, AGameOverDuringTheChunksMovesStopsTheWholeRowAtOnceAndKeepsItJoined) {
  LoadTrack(10.0f);
  // Made before the chunks that the placer lays at its start, after the first one.
  auto* shot = engine.scene().CreateObject("Shot")->AddComponent<GameOverInLateUpdate>();
  // The placer lays the rest of the row in this frame, which puts the shot after the first chunk
  // and before the others.
  Step();
  ASSERT_GE(placer->SpawnedChunks().size(), 3u);
  shot->fire = true;
  // If each chunk read the speed as it moved, the first would go one unit and those after the shot
  // none, opening a gap of one unit behind it.
  Step();
  auto ends = [this] {
    std::vector<float> z;
    for (const Ref<Chunk>& c : placer->SpawnedChunks()) z.push_back(c->EndZ());
    return z;
  };
  const auto& row = placer->SpawnedChunks();
  for (size_t i = 1; i < row.size(); ++i)
    EXPECT_FLOAT_EQ(row[i]->begin->transform().Position().z, row[i - 1]->EndZ()) << "a gap before chunk " << i;
  std::vector<float> stopped = ends();
  Step(3);
  // Compares the floats exactly, so even a tiny drift of one chunk fails.
  EXPECT_EQ(ends(), stopped) << "the row stands still from the frame after the game over";
}

TEST_F(ChunkManagerTest, MoverWithoutAManagerFollowsTheScenesOne) {
  LoadTrack(10.0f);
  // Made directly from the template and not by the placer, so nobody hands it a manager. Two
  // frames at one unit each take it from 100 to 98.
  GameObject* loose = engine.scene().Instantiate(*templates.front(), Vec3(0, 0, 100), kIdentity);
  Step(2);
  EXPECT_EQ(loose->GetComponent<ChunkMover>()->Manager(), engine.scene().One<ChunkManager>());
  EXPECT_FLOAT_EQ(loose->transform().Position().z, 98.0f) << "moves in each frame from its first";
}

}  // namespace
}  // namespace lf::test
