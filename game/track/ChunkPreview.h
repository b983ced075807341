#pragma once
// ChunkPreview: a level designer's tool that lays a list of chunk templates out behind the
// scene's first chunks, exactly as the level placer would, while the scene is edited.
// Ticking `build` lays the row once; `rebuild` throws the previous row away first.
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/track/Chunk.h"
#include "game/track/ChunkManager.h"

namespace lf {

class ChunkPreview : public Component {
  LF_COMPONENT(ChunkPreview)
 public:
  Ref<ChunkManager> chunkManager;
  std::vector<Ref<Chunk>> firstPrefab;  // scene chunks; the preview continues after the last
  ObjectRef chunkParent;                // made when missing
  std::vector<TemplateRef> chunksToSpawn;
  bool build = false;
  bool rebuild = false;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "chunkManager", chunkManager, kMayBeEmpty);
    Field(v, "firstPrefab", firstPrefab);
    Field(v, "chunkParent", chunkParent, kMayBeEmpty);
    Field(v, "chunksToSpawn", chunksToSpawn);
    Field(v, "build", build);
    Field(v, "rebuild", rebuild);
  }

  bool RunsInEditMode() const override { return true; }
  void Update() override;
  void BuildLevel();
};

}  // namespace lf
