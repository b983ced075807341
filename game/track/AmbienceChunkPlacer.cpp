#include "game/track/AmbienceChunkPlacer.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/core/VarSaver.h"
#include "game/track/AmbienceManager.h"
#include "game/track/ChunkManager.h"

namespace lf {

const TemplateRef& AmbienceChunkPlacer::PrefabFor(int ambience) const {
  // Content guarantees one decor chunk per ambience.
  return chunkPrefabs[static_cast<size_t>(std::clamp(ambience, 0, static_cast<int>(chunkPrefabs.size()) - 1))];
}

void AmbienceChunkPlacer::Awake() {
  _currentChunk = PrefabFor(VarSaver::AmbienceNumber);
  _spawnedChunks.clear();
  if (AmbienceManager* manager = ambienceManager.Get())
    manager->AmbienceChange.Add(this, [this] { OnAmbienceChange(); });
  SpawnFirst();
}

void AmbienceChunkPlacer::OnDestroy() {
  if (AmbienceManager* manager = ambienceManager.Get()) manager->AmbienceChange.Remove(this);
}

void AmbienceChunkPlacer::Add(Vec3 beginPoint) {
  _spawnedChunks.push_back(AttachChunk(scene(), *_currentChunk, chunkParent.Get(), beginPoint, _chunkManager.Get()));
}

void AmbienceChunkPlacer::SpawnFirst() { Add(despawnPoint->transform().Position()); }

void AmbienceChunkPlacer::SpawnChunk() { Add(_spawnedChunks.back()->EndPosition()); }

void AmbienceChunkPlacer::Update() {
  if (_spawnedChunks.empty()) return;
  if (_spawnedChunks.back()->EndZ() < spawnPoint->transform().Position().z) SpawnChunk();
  // Keeps the last chunk, so the row always has an end to grow from.
  if (_spawnedChunks.size() > 1 && _spawnedChunks.front()->EndZ() < despawnPoint->transform().Position().z) {
    scene().Destroy(&_spawnedChunks.front()->gameObject());
    _spawnedChunks.pop_front();
  }
}

void AmbienceChunkPlacer::OnAmbienceChange() {
  for (Ref<Chunk>& chunk : _spawnedChunks)
    if (chunk) scene().Destroy(&chunk->gameObject());
  _spawnedChunks.clear();
  _currentChunk = PrefabFor(ambienceManager->AmbienceNumber());
  SpawnFirst();
}

}  // namespace lf
