/*
 * Keeps a row of decor chunks between two points, adding at the far end and dropping at the near
 * end as it scrolls. Awake starts it with the ambience in VarSaver; later changes arrive through
 * the manager's notification and replace the whole row.
 */
#include "game/track/AmbienceChunkPlacer.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/core/VarSaver.h"
#include "game/track/AmbienceManager.h"
#include "game/track/ChunkManager.h"

namespace lf {

// Numbers out of range are clamped: with three prefabs, 7 gives index 2 and -1 gives index 0.
const TemplateRef& AmbienceChunkPlacer::PrefabFor(int ambience) const {
  // Content guarantees one decor chunk per ambience.
  return chunkPrefabs[static_cast<size_t>(std::clamp(ambience, 0, static_cast<int>(chunkPrefabs.size()) - 1))];
}

void AmbienceChunkPlacer::Awake() {
  _currentChunk = PrefabFor(VarSaver::AmbienceNumber);
  _row.Clear();
  if (AmbienceManager* manager = ambienceManager.Get()) Own(manager->AmbienceChange.Add([this] { OnAmbienceChange(); }));
  SpawnFirst();
}

void AmbienceChunkPlacer::SpawnFirst() {
  _row.AttachAt(scene(), *_currentChunk, chunkParent.Get(), despawnPoint->transform().Position(), _chunkManager.Get());
}

void AmbienceChunkPlacer::SpawnChunk() {
  _row.AttachAtEnd(scene(), *_currentChunk, chunkParent.Get(), _chunkManager.Get());
}

void AmbienceChunkPlacer::Update() {
  if (_row.Empty()) return;
  if (_row.EndsBefore(spawnPoint->transform().Position().z)) SpawnChunk();
  _row.DropPassed(scene(), despawnPoint->transform().Position().z);
}

void AmbienceChunkPlacer::OnAmbienceChange() {
  _row.DestroyAll(scene());
  // Ask the manager here: it raises AmbienceChange before it writes VarSaver::AmbienceNumber,
  // which may still hold the previous number.
  _currentChunk = PrefabFor(ambienceManager->AmbienceNumber());
  SpawnFirst();
}

}  // namespace lf
