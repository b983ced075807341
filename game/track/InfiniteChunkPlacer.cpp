/*
 * Grows the road from a queue of templates copied from one level, and decides what follows when
 * the queue runs dry. Awake fills the queue, Start adopts the scene's chunks and lays road up to
 * the spawn point, and Update then adds at most one chunk a frame. Two flags, set by SpawnChunk
 * and the boss events, take precedence over the queue.
 */
#include "game/track/InfiniteChunkPlacer.h"

#include <cassert>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Saturating.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "game/track/ChunkManager.h"

namespace lf {
void InfiniteChunkPlacer::Awake() {
  _row.Clear();
  Own(EventManager::AddListener<GameOverEvent, &InfiniteChunkPlacer::OnGameOver>(this));
  Own(EventManager::AddListener<BossSpawnEvent, &InfiniteChunkPlacer::OnBossSpawn>(this));
  Own(EventManager::AddListener<BossDeathEvent, &InfiniteChunkPlacer::OnBossDeath>(this));
  _chunkManager = gameObject().GetComponent<ChunkManager>();
  SetLevelChunks(Store::GetInt(SaveKeys::PlayedLevels, 0));
  VarSaver::DespawnPoint = despawnPoint;
}

void InfiniteChunkPlacer::Start() {
  // The scene's chunks go in first because AttachAtEnd needs a last chunk to build on; empty
  // entries are skipped.
  for (Ref<Chunk>& chunk : firstPrefab) {
    if (!chunk) continue;
    _row.Adopt(*chunk);
    chunk->Initialize(_chunkManager.Get());
  }
  InitialSpawn();
}

void InfiniteChunkPlacer::SetLevelChunks(int levelNum) {
  assert(levels.size() >= 2 && "InfiniteChunkPlacer: content guarantees two levels or more");
  _level = levelNum;
  // Past the designers' list (or a negative stored value): any level but the first.
  if (levelNum < 0 || static_cast<size_t>(levelNum) >= levels.size()) {
    levelNum = Random::Range(1, static_cast<int>(levels.size()));
    _level = levelNum;
  }
  // The queue is a copy, so taking chunks from it leaves the level itself whole for another run
  // through.
  _chunks.clear();
  for (const TemplateRef& t : levels[static_cast<size_t>(levelNum)].chunks) _chunks.push_back(t);
  VarSaver::LevelLength = static_cast<int>(_chunks.size());
  Log::Debug("InfiniteChunkPlacer: level %d", _level);
}

bool InfiniteChunkPlacer::TryGetNextChunk(TemplateRef& nextChunk) {
  if (_chunks.empty()) {
    nextChunk = chunkPrefab;
    return false;
  }
  nextChunk = _chunks.front();
  _chunks.pop_front();
  return true;
}

void InfiniteChunkPlacer::Attach(const TemplateRef& templ) {
  _row.AttachAtEnd(scene(), *templ, chunkParent.Get(), _chunkManager.Get());
}

// The store keeps the plain count even when the level is drawn at random: with five levels, a
// stored 4 becomes 5 in the store, while SetLevelChunks picks another index for the road.
void InfiniteChunkPlacer::AdvanceStoredLevel() {
  int stored = Store::GetInt(SaveKeys::Level, 0);
  // A negative stored level counts as one past the designers' list, like any level it has
  // no entry for (so the next one is drawn at random, never the first level).
  if (stored < 0) stored = static_cast<int>(levels.size());
  int next = SaturatingIncrement(stored);
  Store::SetInt(SaveKeys::Level, next);
  Store::Save();
  SetLevelChunks(next);
}

// The order of the tests matters. For a level of three chunks in section 0, three calls lay them,
// the fourth lays a checkpoint and loads the next level, and the fifth lays that level's first
// chunk. In another section the fourth call lays the end chunk, and straight road follows until
// OnBossDeath.
void InfiniteChunkPlacer::SpawnChunk() {
  if (_onlyStraight) {
    Attach(chunkPrefab);
    return;
  }
  // OnBossDeath has already loaded the next level, so this checkpoint does not advance it again.
  if (_checkPointNext) {
    Attach(checkPointChunkPrefab);
    _checkPointNext = false;
    return;
  }
  TemplateRef next;
  if (TryGetNextChunk(next)) {
    Attach(next);
    return;
  }
  if (VarSaver::SectionNumber != 0) {
    Attach(endChunk);
    _onlyStraight = true;
    return;
  }
  Attach(checkPointChunkPrefab);
  AdvanceStoredLevel();
}

void InfiniteChunkPlacer::InitialSpawn() {
  if (_row.Empty()) return;  // content guarantees a first chunk
  // The loop ends because each chunk's end lies ahead of its begin, which the content rules check.
  float spawnZ = spawnPoint->transform().Position().z;
  while (_row.EndsBefore(spawnZ)) SpawnChunk();
  EventManager::Broadcast(GameEventsHandler::Get().LevelPreparedEvent);
}

void InfiniteChunkPlacer::Update() {
  if (_row.Empty()) return;
  if (!_finishSpawned && _row.EndsBefore(spawnPoint->transform().Position().z)) SpawnChunk();
  // The row keeps its last chunk: after game over it may move again while no longer extended.
  _row.DropPassed(scene(), despawnPoint->transform().Position().z);
}

void InfiniteChunkPlacer::OnGameOver(GameOverEvent&) { _finishSpawned = true; }

void InfiniteChunkPlacer::OnBossSpawn(BossSpawnEvent&) { _onlyStraight = true; }

void InfiniteChunkPlacer::OnBossDeath(BossDeathEvent&) {
  // Cutting first puts the checkpoint near nextLevelStartZ instead of far ahead. With 25-unit
  // chunks and the row ending at z 100, a cut at 40 leaves the end at 25.
  _row.CutBeyond(scene(), nextLevelStartZ);
  _checkPointNext = true;
  // SpawnChunk tests this flag first, so the checkpoint would not be laid while it stayed set.
  _onlyStraight = false;
  AdvanceStoredLevel();
}

}  // namespace lf
