#pragma once
// Builds a small road scene around the track components: chunk templates made in code, a
// road parent, spawn and despawn points, and the manager + placer object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"
#include "game/track/Chunk.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkMover.h"
#include "game/track/InfiniteChunkPlacer.h"
#include "support/Heard.h"

namespace lf::test {

// A straight chunk template `length` long: begin at its origin, end `length` ahead.
inline std::unique_ptr<GameObject> MakeChunkTemplate(const std::string& name, float length) {
  auto root = GameObject::CreateDetached(name);
  GameObject* begin = root->AddChild("Begin");
  GameObject* end = root->AddChild("End");
  end->transform().SetLocalPosition(Vec3(0, 0, length));
  auto* chunk = root->AddComponent<Chunk>();
  chunk->begin = begin;
  chunk->end = end;
  root->AddComponent<ChunkMover>();
  return root;
}

class TrackFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.1f;

  void SetUp() override {
    Random::Seed(1);
  }
  void TearDown() override { engine.scene().Unload(); }

  // A template per name, 10 units long unless given.
  TemplateRef Template(const std::string& name, float length = 10.0f) {
    templates.push_back(MakeChunkTemplate(name, length));
    return TemplateRef(templates.back().get(), name);
  }
  Level MakeLevel(std::vector<std::string> names) {
    Level level;
    for (auto& n : names) level.chunks.push_back(Template(n));
    return level;
  }

  // Loads the road: the first chunk's begin at z = -10; spawn at spawnZ, despawn at despawnZ.
  void LoadTrack(float speed = 10.0f) {
    engine.scene().Load([this, speed](Scene& s) {
      GameObject* road = s.CreateObject("Road");
      s.CreateObject("Spawn")->transform().SetPosition(Vec3(0, 0, spawnZ));
      s.CreateObject("Despawn")->transform().SetPosition(Vec3(0, 0, despawnZ));
      GameObject* first = s.Instantiate(*firstTemplate, Vec3(0, 0, -10), kIdentity, road);
      GameObject* track = s.CreateObject("Track");
      manager = track->AddComponent<ChunkManager>();
      manager->speed = speed;
      placer = track->AddComponent<InfiniteChunkPlacer>();
      placer->chunkPrefab = straight;
      placer->checkPointChunkPrefab = checkpoint;
      placer->endChunk = levelEnd;
      placer->firstPrefab = {first->GetComponent<Chunk>()};
      placer->chunkParent = road;
      placer->spawnPoint = s.Find("Spawn");
      placer->despawnPoint = s.Find("Despawn");
      placer->nextLevelStartZ = nextLevelStartZ;
      placer->levels = levels;
    });
  }

  // Names of the row's chunks, nearest first.
  std::vector<std::string> Row() const {
    std::vector<std::string> names;
    for (auto& c : placer->SpawnedChunks()) names.push_back(c->gameObject().Name());
    return names;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  std::vector<std::unique_ptr<GameObject>> templates;
  std::unique_ptr<GameObject> firstTemplate = MakeChunkTemplate("First", 10.0f);
  TemplateRef straight = Template("Straight");
  TemplateRef checkpoint = Template("Checkpoint");
  TemplateRef levelEnd = Template("End");
  std::vector<Level> levels;
  float spawnZ = 30.0f;
  float despawnZ = -15.0f;
  float nextLevelStartZ = 20.0f;

  Engine engine;
  ChunkManager* manager = nullptr;
  InfiniteChunkPlacer* placer = nullptr;
};

}  // namespace lf::test
