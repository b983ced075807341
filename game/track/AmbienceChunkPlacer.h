#pragma once
// AmbienceChunkPlacer: the endless decor row beside the road, built from the decor chunk of
// the current ambience and rebuilt at once when the ambience changes.
#include <deque>
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/track/Chunk.h"
#include "game/track/AmbienceManager.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkRow.h"

namespace lf {

class AmbienceChunkPlacer : public Component {
  LF_COMPONENT(AmbienceChunkPlacer)
 public:
  std::vector<TemplateRef> chunkPrefabs;  // decor chunk by ambience number
  ObjectRef chunkParent;
  ObjectRef spawnPoint;
  ObjectRef despawnPoint;
  Ref<ChunkManager> _chunkManager;  // may be empty: the movers then follow the scene's one
  Ref<AmbienceManager> ambienceManager;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "chunkPrefabs", chunkPrefabs);
    Field(v, "chunkParent", chunkParent);
    Field(v, "spawnPoint", spawnPoint);
    Field(v, "despawnPoint", despawnPoint);
    Field(v, "_chunkManager", _chunkManager, kMayBeEmpty);
    Field(v, "ambienceManager", ambienceManager);
  }

  void Awake() override;
  void Update() override;

  void SpawnFirst();
  void SpawnChunk();
  void OnAmbienceChange();

  const std::deque<Ref<Chunk>>& SpawnedChunks() const { return _row.Chunks(); }
  const TemplateRef& CurrentChunk() const { return _currentChunk; }

 private:
  const TemplateRef& PrefabFor(int ambience) const;

  ChunkRow _row;
  TemplateRef _currentChunk;
};

}  // namespace lf
