/*
 * Checks that one ambience number is applied alike to the sky, the decor row, the road plane and
 * the saved state. Load wires an AmbienceManager, a decor placer and a plane controller into a
 * scene and runs one frame. Cross then broadcasts a checkpoint, and ExpectAmbience compares each
 * place that shows or keeps the number. Three ambiences exist, so the valid numbers are 0 to 2.
 */
#include "game/track/AmbienceManager.h"

#include <gmock/gmock.h>

#include "TrackFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/SaveKeys.h"
#include "game/track/AmbienceChunkPlacer.h"
#include "game/track/PlaneController.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;

// Manager, decor row and road plane, with one sky, road, border and decor chunk per ambience.
class AmbienceTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    for (int i = 0; i < 3; ++i) {
      // Each material is an object of its own, so comparing pointers is enough to tell which
      // ambience is applied.
      for (auto* list : {&skies, &roads, &borders}) list->push_back(std::make_unique<Material>());
      decor.push_back(Template("Decor " + std::to_string(i), 20.0f));
    }
  }
  // Keeps the order of the list, since the index is the ambience number. The fixture's lists go on
  // owning the materials.
  template <class T>
  static std::vector<AssetRef<Material>> Refs(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<AssetRef<Material>> refs;
    for (auto& m : list) refs.emplace_back(m.get());
    return refs;
  }
  void Load() {
    engine.scene().Load([this](Scene& s) {
      settings = s.CreateObject("Settings")->AddComponent<RenderSettings>();
      s.CreateObject("Decor Spawn")->transform().SetPosition(Vec3(0, 0, 100));
      s.CreateObject("Decor Despawn")->transform().SetPosition(Vec3(0, 0, -20));
      GameObject* world = s.CreateObject("World");
      manager = world->AddComponent<AmbienceManager>();
      manager->skyboxMaterials = Refs(skies);
      decorPlacer = s.CreateObject("Decor")->AddComponent<AmbienceChunkPlacer>();
      decorPlacer->chunkPrefabs = decor;
      // The name finds the placer's own object, so the chunks become its children.
      decorPlacer->chunkParent = s.Find("Decor");
      decorPlacer->spawnPoint = s.Find("Decor Spawn");
      decorPlacer->despawnPoint = s.Find("Decor Despawn");
      decorPlacer->ambienceManager = manager;
      GameObject* plane = s.CreateObject("Road Plane");
      renderer = plane->AddComponent<MeshRenderer>();
      auto* planeController = plane->AddComponent<PlaneController>();
      planeController->roadMaterials = Refs(roads);
      planeController->borderMaterials = Refs(borders);
    });
    // The number is applied to the scene by the end of this first frame; the tests look only after
    // it.
    engine.Frame(kDt);
  }
  void Cross(int section) {
    auto& e = GameEventsHandler::Get().PlayerCheckpointCrossEvent;
    e.Section = section;
    EventManager::Broadcast(e);
  }
  void ExpectAmbience(int n) {
    EXPECT_EQ(manager->AmbienceNumber(), n);
    EXPECT_EQ(VarSaver::AmbienceNumber, n);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Store::GetInt(SaveKeys::Ambience, -1), n);
    EXPECT_EQ(settings->skybox.Get(), skies[n].get());
    EXPECT_EQ(decorPlacer->CurrentChunk().Get(), decor[n].Get());
    // Has to stop here on failure, because the next lines index the list: slot 0 is the border and
    // slot 1 the road.
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_EQ(renderer->materials[0].Get(), borders[n].get());
    EXPECT_EQ(renderer->materials[1].Get(), roads[n].get());
  }

  std::vector<std::unique_ptr<Material>> skies, roads, borders;
  std::vector<TemplateRef> decor;
  LogCapture log;
  RenderSettings* settings = nullptr;
  AmbienceManager* manager = nullptr;
  AmbienceChunkPlacer* decorPlacer = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(AmbienceTest, StartAppliesTheStoredAmbienceEverywhere) {
  Store::SetInt(SaveKeys::Ambience, 1);
  Load();
  ExpectAmbience(1);
}

TEST_F(AmbienceTest, CheckpointAfterSectionTwoMovesOnAndWrapsToZero) {
  Store::SetInt(SaveKeys::Ambience, 2);
  Load();
  // Flushes what the start wrote, so a pending write seen later can only come from the checkpoint.
  // The log is cleared for the same reason.
  Store::Save();
  log.Clear();
  Cross(2);
  // 2 + 1 = 3 is past the last ambience, so the number wraps to 0; the logged number is the new
  // one.
  ExpectAmbience(0);
  EXPECT_TRUE(Store::Current().HasPendingWrites()) << "written for the checkpoint's save, not saved itself";
  EXPECT_THAT(log.Messages(), ElementsAre("AmbienceManager: checkpoint of section 2, ambience 0"));
}

TEST_F(AmbienceTest, CheckpointsOfSectionsZeroAndOneOnlyLog) {
  Load();
  Store::Save();
  log.Clear();
  Cross(0);
  Cross(1);
  ExpectAmbience(0);
  EXPECT_THAT(log.Messages(), ElementsAre("AmbienceManager: checkpoint of section 0, ambience 0",
                                          "AmbienceManager: checkpoint of section 1, ambience 0"));
}

TEST_F(AmbienceTest, StoredNumberOutOfRangeFallsBackToTheFirstAmbience) {
  // 3 is the first number past the end, 7 lies well beyond it and -1 below the start. All three
  // give 0, which is also written back to the store.
  for (int stored : {3, 7, -1}) {
    Store::SetInt(SaveKeys::Ambience, stored);
    Load();
    ExpectAmbience(0);
  }
}

TEST_F(AmbienceTest, ChangeRebuildsTheDecorRowFromTheDespawnPointOneChunkPerFrame) {
  Load();
  // Lets the row grow first, so that the single chunk found after the change shows the old ones
  // were removed.
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  Cross(2);
  // No frame has run since the broadcast, so clearing the row and laying the first new chunk both
  // happen inside the event.
  ASSERT_EQ(decorPlacer->SpawnedChunks().size(), 1u) << "the old decor goes at once";
  EXPECT_FLOAT_EQ(decorPlacer->SpawnedChunks().front()->transform().Position().z, -20.0f);
  engine.Frame(kDt);
  // The front chunk stands exactly on the despawn point, and yet it stays while the second is
  // added.
  EXPECT_EQ(decorPlacer->SpawnedChunks().size(), 2u);
  EXPECT_EQ(decorPlacer->SpawnedChunks().back()->gameObject().Name(), "Decor 1");
}

}  // namespace
}  // namespace lf::test
