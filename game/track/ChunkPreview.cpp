#include "game/track/ChunkPreview.h"

#include "engine/scene/Scene.h"

namespace lf {

void ChunkPreview::Update() {
  if (build) {
    build = false;
    BuildLevel();
  }
  if (rebuild) {
    rebuild = false;
    if (GameObject* parent = chunkParent.Get()) scene().DestroyImmediate(parent);
    BuildLevel();
  }
}

void ChunkPreview::BuildLevel() {
  std::vector<Chunk*> row;
  for (Ref<Chunk>& chunk : firstPrefab)
    if (chunk) row.push_back(chunk.Get());
  if (!chunkParent) chunkParent = scene().CreateObject("Chunk Preview");
  for (const TemplateRef& templ : chunksToSpawn) {
    if (!templ || row.empty()) continue;  // content guarantees a first chunk when there is a list
    row.push_back(AttachChunk(scene(), *templ, chunkParent.Get(), row.back()->EndPosition(), chunkManager.Get()));
  }
}

}  // namespace lf
