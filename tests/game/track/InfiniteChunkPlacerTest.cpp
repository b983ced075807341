/*
 * Checks how the endless road is laid, extended, cut and removed, and which level supplies its
 * chunks. A test fills `levels`, the store and the section number before LoadTrack, because the
 * level is chosen while the scene loads; the first Step then fills the road up to the spawn point.
 * Later frames add at most one chunk each and drop the nearest one once it is behind the despawn
 * point. Row gives the chunk names from nearest to farthest. Unless a test changes it, the road
 * moves one unit per frame.
 */
#include "engine/math/Random.h"
#include "game/track/InfiniteChunkPlacer.h"

#include <algorithm>
#include <climits>

#include <gmock/gmock.h>

#include "TrackFixture.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;

class InfiniteChunkPlacerTest : public TrackFixture {
 protected:
  static void BossDies() { EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent); }
};

TEST_F(InfiniteChunkPlacerTest, InitialFillReachesTheSpawnPointAndStopsWhereAnEndLiesOnIt) {
  levels = {MakeLevel({"A", "B", "C", "D"}), MakeLevel({"X"})};
  Heard<LevelPreparedEvent> prepared;
  LoadTrack();
  Step();
  // The first chunk ends at 0; three chunks of 10 end exactly at the spawn point (30).
  EXPECT_THAT(Row(), ElementsAre("First", "A", "B", "C"));
  // The listener was made before the load, so a second announcement during the fill would be
  // counted too.
  EXPECT_EQ(prepared.Count(), 1u);
  EXPECT_EQ(VarSaver::LevelLength, 4);
  // The first frame ended by moving the road from 30 to 29, so this one finds it short and lays D.
  Step();
  EXPECT_THAT(Row(), ElementsAre("First", "A", "B", "C", "D")) << "one chunk per frame once short of the point";
}

TEST_F(InfiniteChunkPlacerTest, NearestChunkGoesOnlyOnceItsEndIsPastTheDespawnPoint) {
  levels = {MakeLevel({"A", "B", "C", "D", "E", "F", "G", "H"}), MakeLevel({"X"})};
  LoadTrack();
  Step(16);  // the first chunk's end stood exactly on -15 during this frame's Update
  EXPECT_EQ(Row().front(), "First");
  // The end now stands at -16, strictly past -15, so the chunk goes in this frame.
  Step();
  EXPECT_EQ(Row().front(), "A");
}

// What leaves the road on its own (a missed booster) goes at the same point as the chunks.
TEST_F(InfiniteChunkPlacerTest, SharesItsDespawnPointAsItWakes) {
  levels = {MakeLevel({"A"}), MakeLevel({"X"})};
  LoadTrack();
  // Without this check two null pointers would compare equal below. No Step is run, so the point
  // has to be shared during the load.
  ASSERT_NE(engine.scene().Find("Despawn"), nullptr);
  EXPECT_EQ(ObjectRef(VarSaver::DespawnPoint).Get(), engine.scene().Find("Despawn"));
}

TEST_F(InfiniteChunkPlacerTest, ChoosesTheLevelFromPlayedLevelsAndDrawsPastTheList) {
  struct Case {
    const char* name;
    bool stored;
    int playedLevels;
    int expected;  // -1: any of 1..4
  };
  // Five levels give the indices 0 to 4, so 5 is the first value past the list. A negative value
  // is treated like one past the end and not raised to 0.
  const Case cases[] = {
      {"fresh game", false, 0, 0},
      {"within the list", true, 2, 2},
      {"last level", true, 4, 4},
      {"past the list", true, 5, -1},
      {"negative stored value", true, -3, -1},
      {"huge stored value", true, INT_MAX, -1},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    if (c.stored) Store::SetInt(SaveKeys::PlayedLevels, c.playedLevels);
    // The list would otherwise grow by five with each case, and 5 would no longer be past it.
    levels.clear();
    for (int i = 0; i < 5; ++i) levels.push_back(MakeLevel({"L" + std::to_string(i)}));
    LoadTrack();
    if (c.expected >= 0) {
      EXPECT_EQ(placer->LevelIndex(), c.expected) << c.name;
    } else {
      EXPECT_GE(placer->LevelIndex(), 1) << c.name;
      EXPECT_LE(placer->LevelIndex(), 4) << c.name;
    }
  }
}

TEST_F(InfiniteChunkPlacerTest, RandomLevelsNeverDrawTheFirstLevel) {
  levels = {MakeLevel({"L0"}), MakeLevel({"L1"}), MakeLevel({"L2"})};
  // Three levels have the indices 0 to 2, so 3 forces a draw, and only 1 and 2 may come out.
  Store::SetInt(SaveKeys::PlayedLevels, 3);
  bool sawEach[3] = {};
  for (uint64_t seed = 0; seed < 60; ++seed) {
    // Seeded before the load, where the draw is made. The seeds are fixed, so the result is the
    // same in each run.
    Random::Seed(seed);
    LoadTrack();
    ASSERT_NE(placer->LevelIndex(), 0);
    sawEach[placer->LevelIndex()] = true;
  }
  EXPECT_TRUE(sawEach[1] && sawEach[2]);
}

TEST_F(InfiniteChunkPlacerTest, EmptyLevelInSectionZeroClosesWithACheckpointAndStartsTheNextLevel) {
  levels = {MakeLevel({}), MakeLevel({"B", "C"})};
  LoadTrack();
  Step();
  // The closing chunk and the next level's chunks are laid within the same initial fill; an empty
  // list neither ends the fill nor loops on itself.
  EXPECT_THAT(Row(), ElementsAre("First", "Checkpoint", "B", "C"));
  EXPECT_EQ(Store::GetInt(SaveKeys::Level, 0), 1);
  EXPECT_EQ(placer->LevelIndex(), 1);
}

TEST_F(InfiniteChunkPlacerTest, BossSectionLaysEndThenStraightUntilTheBossDiesThenCutsAndGoesOn) {
  VarSaver::SectionNumber = 1;
  levels = {MakeLevel({"A"}), MakeLevel({"B", "C"})};
  LoadTrack();
  Step();
  // Outside section 0 a level closes with End, and Straight chunks follow for as long as the boss
  // lives. The stored level moves on only at the boss's death.
  EXPECT_THAT(Row(), ElementsAre("First", "A", "End", "Straight"));
  EXPECT_TRUE(placer->OnlyStraight());
  Step(3);
  EXPECT_EQ(Row().back(), "Straight");

  BossDies();  // the road ahead is cut back to z 20
  EXPECT_LE(placer->SpawnedChunks().back()->EndZ(), nextLevelStartZ);
  // The checkpoint is only marked as due here; it is laid by the next frame.
  EXPECT_TRUE(placer->CheckPointNext());
  EXPECT_FALSE(placer->OnlyStraight());
  EXPECT_EQ(Store::GetInt(SaveKeys::Level, 0), 1);
  size_t kept = Row().size();
  Step(3);
  std::vector<std::string> row = Row();
  ASSERT_GE(row.size(), kept + 2);
  // Seven frames bring the first chunk's end to about -7, short of the despawn point at -15.
  // Nothing leaves the front, so index `kept` is the first chunk laid after the cut.
  EXPECT_EQ(row[kept], "Checkpoint");
  EXPECT_EQ(row[kept + 1], "B");
}

TEST_F(InfiniteChunkPlacerTest, CutKeepsTheNearestChunkWhenEveryEndLiesBeyondTheCut) {
  VarSaver::SectionNumber = 2;
  levels = {MakeLevel({"A"}), MakeLevel({"B"})};
  nextLevelStartZ = -100.0f;
  LoadTrack();
  Step();
  BossDies();
  // One chunk has to survive, because the next is joined to the end of the last one.
  EXPECT_THAT(Row(), ElementsAre("First"));
  Step(2);
  EXPECT_THAT(Row(), ElementsAre("First", "Checkpoint", "B"));
}

TEST_F(InfiniteChunkPlacerTest, GameOverStopsExtensionButNotRemovalAndTheRowNeverEmpties) {
  levels = {MakeLevel({"A", "B", "C", "D"}), MakeLevel({"X"})};
  LoadTrack();
  Step();
  EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
  auto& water = GameEventsHandler::Get().SlowDownEvent;
  water.Toggle = false;  // leaving water after game over sets the track moving again
  EventManager::Broadcast(water);
  size_t before = Row().size();
  // Far more travel than the road is long, so each chunk passes the despawn point; the last one is
  // kept all the same.
  Step(200);
  EXPECT_TRUE(placer->FinishSpawned());
  EXPECT_EQ(Row().size(), 1u);
  EXPECT_LT(Row().size(), before);
}

TEST_F(InfiniteChunkPlacerTest, OddStoredLevelsNeverOverflowNorBringBackTheFirstLevel) {
  struct Case {
    const char* name;
    int stored;
    int expectedStored;
  };
  // Two levels; the stored level moves on once, when the empty first level closes.
  const Case cases[] = {
      {"largest value saturates", INT_MAX, INT_MAX},
      {"negative counts as past the list", -1, 3},
      {"most negative counts as past the list", INT_MIN, 3},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    // The second level is long enough not to run out: the checkpoint, B and B2 already reach the
    // spawn point. So the stored level moves on just once.
    levels = {MakeLevel({}), MakeLevel({"B", "B2", "B3", "B4"})};
    Store::SetInt(SaveKeys::Level, c.stored);
    LoadTrack();
    Step();
    // A negative value is first taken as 2, the number of levels, and closing the empty level
    // makes it 3. INT_MAX stays where it is, as adding 1 would overflow.
    EXPECT_EQ(Store::GetInt(SaveKeys::Level, 0), c.expectedStored) << c.name;
    EXPECT_EQ(placer->LevelIndex(), 1) << c.name << ": past the list a level other than the first is drawn";
  }
}

TEST_F(InfiniteChunkPlacerTest, SectionIsReadWhenTheListRunsOut) {
  struct Case {
    const char* name;
    int sectionAtStart, sectionWhenOut;
    const char* closing;
  };
  const Case cases[] = {
      {"chosen in section 0, runs out in section 1", 0, 1, "End"},
      {"chosen in section 1, runs out in section 0", 1, 0, "Checkpoint"},
  };
  for (const Case& c : cases) {
    VarSaver::SectionNumber = c.sectionAtStart;
    // A ends exactly on 10, so the fill stops with B still to come, and the section can be changed
    // before the list runs out.
    spawnZ = 10.0f;  // the initial fill lays only A
    levels = {MakeLevel({"A", "B"}), MakeLevel({"X"})};
    LoadTrack();
    Step();
    ASSERT_EQ(Row().back(), "A") << c.name;
    VarSaver::SectionNumber = c.sectionWhenOut;
    // Long enough for B and its closing chunk to be laid, yet B is still there: its end goes from
    // 20 to -11 in 31 frames, short of -15.
    Step(30);
    std::vector<std::string> row = Row();
    auto b = std::find(row.begin(), row.end(), "B");
    ASSERT_NE(b, row.end()) << c.name;
    // Guards the read of the chunk after B, which would be past the end if nothing had followed.
    ASSERT_NE(b + 1, row.end()) << c.name;
    EXPECT_EQ(*(b + 1), c.closing) << c.name;
  }
}

TEST_F(InfiniteChunkPlacerTest, CutKeepsAChunkWhoseEndLiesExactlyOnTheCut) {
  VarSaver::SectionNumber = 1;
  levels = {MakeLevel({"A"}), MakeLevel({"B"})};
  nextLevelStartZ = 10.0f;  // A ends exactly here (first chunk ends at 0, A at 10)
  // A standing road keeps the end of A exactly on 10; after one frame of movement it would lie at
  // 9 and miss the edge.
  LoadTrack(0.0f);
  Step();
  ASSERT_EQ(Row().back(), "Straight");
  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
  EXPECT_EQ(Row().back(), "A");
}

TEST_F(InfiniteChunkPlacerTest, EachFrameExtendsOnlyWhileTheEndIsShortOfTheSpawnPoint) {
  levels = {MakeLevel({"A", "B", "C", "D", "E"}), MakeLevel({"X"})};
  LoadTrack(0.0f);  // a standing road: its end stays exactly on the spawn point
  Step(5);
  EXPECT_EQ(Row().size(), 4u);
  // Moves the end from 30 to 29.999. The comparison has no tolerance, so even this much calls for
  // another chunk.
  placer->SpawnedChunks().back()->transform().Translate(Vec3(0, 0, -0.001f));
  Step();
  EXPECT_EQ(Row().size(), 5u) << "just short of the point: one more chunk";
}

TEST_F(InfiniteChunkPlacerTest, LogsTheIndexOfEachLevelItTakes) {
  LogCapture log;
  // The empty first level makes the placer take two levels in one fill, and four chunks keep the
  // second from running out and logging a third.
  levels = {MakeLevel({}), MakeLevel({"B", "C", "D", "E"})};
  LoadTrack();
  Step();
  EXPECT_THAT(log.Messages(), ElementsAre("InfiniteChunkPlacer: level 0", "InfiniteChunkPlacer: level 1"));
}

}  // namespace
}  // namespace lf::test
