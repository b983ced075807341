/*
 * Lays out a preview row when a flag is ticked, clearing the flag first so one tick builds once.
 */
#include "game/track/ChunkPreview.h"

#include "engine/scene/Scene.h"
#include "game/track/ChunkRow.h"

namespace lf {

void ChunkPreview::Update() {
  if (build) {
    build = false;
    BuildLevel();
  }
  if (rebuild) {
    rebuild = false;
    // Destroyed at once, so that BuildLevel finds no parent and makes a new one.
    if (GameObject* parent = chunkParent.Get()) scene().DestroyImmediate(parent);
    BuildLevel();
  }
}

void ChunkPreview::BuildLevel() {
  // The row only tracks where the next chunk goes; the chunks stay in the scene after it is gone.
  ChunkRow row;
  for (Ref<Chunk>& chunk : firstPrefab)
    if (chunk) row.Adopt(*chunk);
  if (!chunkParent) chunkParent = scene().CreateObject("Chunk Preview");
  for (const TemplateRef& templ : chunksToSpawn) {
    if (!templ || row.Empty()) continue;  // content guarantees a first chunk when there is a list
    row.AttachAtEnd(scene(), *templ, chunkParent.Get(), chunkManager.Get());
  }
}

}  // namespace lf
