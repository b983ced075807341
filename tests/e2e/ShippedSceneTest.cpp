// The shipped scene, run headless for thousands of frames: the road is laid level after level
// and never runs empty, a boss section closes and refills, and each ambience brings its own
// sky, light, decor and road materials.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/MovingGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/track/AmbienceChunkPlacer.h"
#include "game/track/AmbienceManager.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf::test {
namespace {

using ::testing::Each;
using ::testing::Eq;
using ::testing::IsEmpty;

class ShippedSceneTest : public ShippedScene {
 protected:
  InfiniteChunkPlacer& Placer() { return Get<InfiniteChunkPlacer>("Track"); }
  AmbienceChunkPlacer& DecorRow() { return Get<AmbienceChunkPlacer>("Decor"); }

  // A sound row: not empty, every chunk alive, each begin on its predecessor's end, the far
  // end at the spawn point (within one frame's movement; a row still growing chunk by chunk
  // is let off) and the near end behind the bottom of the screen.
  void ExpectSoundRow(const std::deque<Ref<Chunk>>& row, float spawnZ, bool grew, const char* which, int frame) {
    ASSERT_FALSE(row.empty()) << which << " row ran empty at frame " << frame;
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_TRUE(row[i]) << which << " row holds a destroyed chunk at frame " << frame;
      if (i == 0) continue;
      Vec3 begin = row[i]->begin->transform().Position();
      Vec3 end = row[i - 1]->EndPosition();
      ASSERT_NEAR(begin.z, end.z, 1e-3f) << which << " row has a gap at chunk " << i << ", frame " << frame;
    }
    if (!grew) {
      ASSERT_GE(row.back()->EndZ(), spawnZ - 1.0f) << which << " row falls short of its spawn point at frame " << frame;
    }
    ASSERT_LT(row.front()->begin->transform().Position().z, -4.0f)
        << which << " row leaves the road under the camera bare at frame " << frame;
  }

  int CountRenderSettings() {
    int count = 0;
    for (Component* c : engine().scene().Components()) count += dynamic_cast<RenderSettings*>(c) != nullptr;
    return count;
  }

  static const Chunk* LastOf(const std::deque<Ref<Chunk>>& row) { return row.empty() ? nullptr : row.back().Get(); }

  // Steps `frames` frames, checking both rows after each; returns the names of the road
  // chunks added meanwhile, in order.
  std::vector<std::string> Run(int frames) {
    std::vector<std::string> laid;
    if (watchTheRoad) ShieldPlayerFromFire();
    float roadSpawn = Placer().spawnPoint->transform().Position().z;
    float decorSpawn = DecorRow().spawnPoint->transform().Position().z;
    for (int f = 0; f < frames && !HasFatalFailure(); ++f) {
      const Chunk* lastRoad = LastOf(Placer().SpawnedChunks());
      const Chunk* lastDecor = LastOf(DecorRow().SpawnedChunks());
      if (watchTheRoad) DisarmKillZones();
      Step();
      const auto& road = Placer().SpawnedChunks();
      const auto& decor = DecorRow().SpawnedChunks();
      // One chunk at most is laid per frame; the trim at the near end may shorten the row.
      bool roadGrew = !road.empty() && road.back().Get() != lastRoad;
      if (roadGrew) laid.push_back(road.back()->gameObject().Name());
      ExpectSoundRow(road, roadSpawn, roadGrew, "road", f);
      ExpectSoundRow(decor, decorSpawn, !decor.empty() && decor.back().Get() != lastDecor, "decor", f);
    }
    return laid;
  }

  // The player standing in the middle lane neither dies to enemies' fire nor to a kill zone,
  // yet crosses checkpoints and level ends like any player.
  bool watchTheRoad = true;
};

TEST_F(ShippedSceneTest, LaysTheLevelsOneAfterAnotherWithoutEverEmptyingTheRows) {
  Load();
  Step();
  std::vector<int> levels{Placer().LevelIndex()};
  std::vector<std::string> laid;
  for (int second = 0; second < 70 && !HasFatalFailure(); ++second) {
    std::vector<std::string> more = Run(60);
    laid.insert(laid.end(), more.begin(), more.end());
    if (Placer().LevelIndex() != levels.back()) levels.push_back(Placer().LevelIndex());
  }
  // The first level closes section 0 with a checkpoint; the overlay advances the section as it
  // is crossed, so the next level ends in the level end, which brings section 1's boss.
  ASSERT_GE(levels.size(), 2u) << "70 seconds of road should hold more than one level";
  EXPECT_NE(std::find(laid.begin(), laid.end(), "Chunk Level End"), laid.end());
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<int>(i));
  int checkpoints = 0;
  for (const std::string& name : laid) checkpoints += name == "Chunk Checkpoint";
  EXPECT_GE(checkpoints, static_cast<int>(levels.size()) - 1);
  EXPECT_THAT(Problems(), IsEmpty()) << "nothing is logged as a warning or an error";
}

TEST_F(ShippedSceneTest, EveryChunkMovesItsCollidersAsOneGroup) {
  Load();
  Step();
  for (int second = 0; second < 20 && !HasFatalFailure(); ++second) {
    Run(60);
    for (const auto* row : {&Placer().SpawnedChunks(), &DecorRow().SpawnedChunks()})
      for (const Ref<Chunk>& chunk : *row) {
        auto* group = chunk->gameObject().GetComponent<MovingGroup>();
        ASSERT_TRUE(group && group->IsRegistered()) << chunk->gameObject().Name() << " scrolls its colliders one by one";
      }
  }
}

TEST_F(ShippedSceneTest, ABossSectionEndsInTheArenaAndRefillsAfterTheBossDies) {
  Store::SetInt(SaveKeys::SectionNumber, 1);  // the overlay reads the section back on creation
  Load();
  KeepPlayerOutOfZones();  // the boss's death is raised below, so the level end's zone is not needed
  Step();
  std::vector<std::string> laid;
  for (int second = 0; second < 60 && !Placer().OnlyStraight() && !HasFatalFailure(); ++second) {
    std::vector<std::string> more = Run(60);
    laid.insert(laid.end(), more.begin(), more.end());
  }
  ASSERT_TRUE(Placer().OnlyStraight()) << "the first level should end within a minute";
  EXPECT_EQ(laid.back(), "Chunk Level End");

  // The boss fight: only the arena's straight road while it lasts.
  EXPECT_THAT(Run(600), Each(Eq("Chunk Arena")));

  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
  EXPECT_LE(Placer().SpawnedChunks().back()->EndZ(), Placer().nextLevelStartZ);
  std::vector<std::string> after = Run(600);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "Chunk Checkpoint");
  EXPECT_EQ(Placer().LevelIndex(), 1);
  EXPECT_EQ(Store::GetInt(SaveKeys::Level, 0), 1);
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedSceneTest, EachAmbienceBringsItsSkyLightDecorAndRoad) {
  struct Look {
    const char* name;
    const char* decor;
    const char* sky;
    const char* road;
    const char* border;
  };
  const Look looks[] = {
      {"meadow", "Decor Meadow", "Sky Meadow", "Road Meadow", "Border Meadow"},
      {"desert", "Decor Desert", "Sky Desert", "Road Desert", "Border Desert"},
      {"snow", "Decor Snow", "Sky Snow", "Road Snow", "Border Snow"},
  };
  Store::SetInt(SaveKeys::Ambience, 2);  // starts in the snow; crossings after section 2 cycle on
  Load();
  Step();
  std::set<std::array<float, 3>> fogColors;
  for (int crossing = 0; crossing < 4; ++crossing) {
    const Look& look = looks[(2 + crossing) % 3];
    SCOPED_TRACE(look.name);
    for (const Ref<Chunk>& chunk : DecorRow().SpawnedChunks()) EXPECT_EQ(chunk->gameObject().Name(), look.decor);
    // The light and fog come with the sky: the scene's one RenderSettings shows this
    // ambience's sky and draws with that sky's lighting.
    EXPECT_EQ(CountRenderSettings(), 1) << "chunks and templates bring no settings of their own";
    RenderSettings* settings = engine().scene().One<RenderSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->skybox.name, look.sky);
    const Material* sky = settings->skybox.Get();
    ASSERT_NE(sky, nullptr);
    RenderSettings::SceneLighting lighting = settings->ResolvedLighting();
    EXPECT_EQ(lighting.sky, sky);
    EXPECT_EQ(lighting.lightColor, sky->lightColor);
    EXPECT_EQ(lighting.lightIntensity, sky->lightIntensity);
    EXPECT_EQ(lighting.ambientColor, sky->ambientColor);
    EXPECT_EQ(lighting.fogColor, sky->fogColor);
    EXPECT_EQ(lighting.lightDirection, glm::normalize(EulerToQuat(sky->lightRotation) * Vec3(0.0f, 0.0f, 1.0f)));
    fogColors.insert({lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b});
    MeshRenderer::MaterialList materials = Get<MeshRenderer>("Road Plane").GetMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, look.border);
    EXPECT_EQ(materials[1].name, look.road);

    GameEventsHandler::Get().PlayerCheckpointCrossEvent.Section = 2;
    EventManager::Broadcast(GameEventsHandler::Get().PlayerCheckpointCrossEvent);
    Run(30);
  }
  EXPECT_EQ(fogColors.size(), 3u) << "each ambience has a fog of its own";
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedSceneTest, AnUnloadLeavesNoHandlerOnTheBusAndAReloadLeavesNoDoubles) {
  ASSERT_EQ(EventManager::SubscribedClassCount(), 0u) << "a handler outlived an earlier scene";
  Load();
  Run(600);
  const size_t classes = EventManager::SubscribedClassCount();
  const size_t gameOverHandlers = EventManager::ListenerCount<GameOverEvent>();
  EXPECT_GT(gameOverHandlers, 0u);

  engine().scene().RequestReload();
  Step();
  EXPECT_EQ(EventManager::SubscribedClassCount(), classes);
  EXPECT_EQ(EventManager::ListenerCount<GameOverEvent>(), gameOverHandlers);

  engine().scene().Unload();
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
