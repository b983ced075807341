/*
 * Creates chunks, joins them to a given point and hands their movers the speed source.
 */
#include "game/track/Chunk.h"

#include <cassert>

#include "engine/scene/Scene.h"
#include "game/track/ChunkMover.h"

namespace lf {

void Chunk::Awake() { _chunkMover = gameObject().GetComponent<ChunkMover>(); }

// Looks the mover up again, so the call does not depend on Awake having run. A chunk without a
// mover is left as it is.
void Chunk::Initialize(ChunkManager* chunkManager) {
  _chunkMover = gameObject().GetComponent<ChunkMover>();
  if (ChunkMover* mover = _chunkMover.Get()) mover->Initialize(chunkManager);
}

// For a point at z 40 and a begin at local z -5, the chunk goes to z 45, which puts its begin at
// 40.
void PlaceChunkBeginAt(Chunk& chunk, Vec3 point) {
  chunk.transform().SetPosition(point - chunk.BeginLocalPosition());
}

Chunk* AttachChunk(Scene& scene, const GameObject& templ, GameObject* parent, Vec3 point, ChunkManager* manager) {
  GameObject* object = scene.Instantiate(templ, parent);
  Chunk* chunk = object->GetComponent<Chunk>();
  assert(chunk && "AttachChunk: a chunk template carries a Chunk (checked at content load)");
  PlaceChunkBeginAt(*chunk, point);
  chunk->Initialize(manager);
  return chunk;
}

}  // namespace lf
