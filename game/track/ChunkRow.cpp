/*
 * Grows a row of chunks at its far end and trims it at both, destroying the game object along with
 * each entry it removes.
 */
#include "game/track/ChunkRow.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace lf {

Chunk& ChunkRow::AttachAt(Scene& scene, const GameObject& templ, GameObject* parent, Vec3 point,
                          ChunkManager* manager) {
  Chunk* chunk = AttachChunk(scene, templ, parent, point, manager);
  chunks_.push_back(chunk);
  return *chunk;
}

Chunk& ChunkRow::AttachAtEnd(Scene& scene, const GameObject& templ, GameObject* parent, ChunkManager* manager) {
  assert(!chunks_.empty() && "ChunkRow::AttachAtEnd: an empty row has no end to attach to");
  return AttachAt(scene, templ, parent, Last().EndPosition(), manager);
}

void ChunkRow::DropPassed(Scene& scene, float z) {
  if (chunks_.size() > 1 && First().EndZ() < z) {
    scene.Destroy(&First().gameObject());
    chunks_.pop_front();
  }
}

// With ends at 10, 20 and 30 and z 15, the last two go. A lone chunk stays even if it ends beyond
// z.
void ChunkRow::CutBeyond(Scene& scene, float z) {
  while (chunks_.size() > 1 && Last().EndZ() > z) {
    scene.Destroy(&Last().gameObject());
    chunks_.pop_back();
  }
}

// Entries whose chunk is already gone are skipped. Unlike the trimming methods, this leaves the
// row empty, so the next chunk needs AttachAt.
void ChunkRow::DestroyAll(Scene& scene) {
  for (Ref<Chunk>& chunk : chunks_)
    if (chunk) scene.Destroy(&chunk->gameObject());
  chunks_.clear();
}

}  // namespace lf
