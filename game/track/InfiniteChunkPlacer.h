#pragma once
// InfiniteChunkPlacer: lays the road as a row of chunks from behind the player to a spawn
// point ahead, following the designers' levels; closes each section with a checkpoint chunk
// (section 0) or a level-end chunk and straight road until the boss dies (sections 1 and 2).
// As it wakes it shares its despawn point (VarSaver::DespawnPoint) with what leaves the road
// on its own, such as a missed booster.
#include <deque>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/track/Chunk.h"
#include "game/track/ChunkRow.h"
#include "game/track/Level.h"
#include "game/track/ChunkManager.h"

namespace lf {

class GameOverEvent;
class BossSpawnEvent;
class BossDeathEvent;

class InfiniteChunkPlacer : public Component {
  LF_COMPONENT(InfiniteChunkPlacer)
 public:
  TemplateRef chunkPrefab;            // straight filler, laid while waiting for a boss
  TemplateRef checkPointChunkPrefab;  // carries the checkpoint trigger
  std::vector<Ref<Chunk>> firstPrefab;  // scene chunks where the row begins, nearest first
  ObjectRef chunkParent;
  ObjectRef spawnPoint;    // ahead: the row grows while its far end is short of this z
  ObjectRef despawnPoint;  // behind: the nearest chunk goes once its far end passed this z
  TemplateRef endChunk;    // carries the level-end trigger that brings the boss
  float nextLevelStartZ = 40.0f;  // world z the road ahead is cut back to when a boss dies
  std::vector<Level> levels;      // by index; 0 is the first level of a fresh game

  void VisitFields(FieldVisitor& v) override {
    Field(v, "chunkPrefab", chunkPrefab);
    Field(v, "checkPointChunkPrefab", checkPointChunkPrefab);
    Field(v, "firstPrefab", firstPrefab);
    Field(v, "chunkParent", chunkParent);
    Field(v, "spawnPoint", spawnPoint);
    Field(v, "despawnPoint", despawnPoint);
    Field(v, "endChunk", endChunk);
    Field(v, "nextLevelStartZ", nextLevelStartZ);
    Field(v, "levels", levels);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnGameOver(GameOverEvent&);
  void OnBossSpawn(BossSpawnEvent&);
  void OnBossDeath(BossDeathEvent&);

  // State, read by tests.
  const std::deque<Ref<Chunk>>& SpawnedChunks() const { return _row.Chunks(); }
  int LevelIndex() const { return _level; }
  bool OnlyStraight() const { return _onlyStraight; }
  bool CheckPointNext() const { return _checkPointNext; }
  bool FinishSpawned() const { return _finishSpawned; }
  size_t ChunksLeft() const { return _chunks.size(); }

 private:
  void SetLevelChunks(int levelNum);
  bool TryGetNextChunk(TemplateRef& nextChunk);
  void SpawnChunk();
  void InitialSpawn();
  void Attach(const TemplateRef& templ);
  void AdvanceStoredLevel();

  ChunkRow _row;
  bool _finishSpawned = false;
  int _level = 0;
  Ref<ChunkManager> _chunkManager;
  bool _checkPointNext = false;
  bool _onlyStraight = false;
  std::deque<TemplateRef> _chunks;
};

}  // namespace lf
