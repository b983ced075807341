#pragma once
// Chunk: a ready-made stretch of road (or decor) with its two attachment points. A new chunk
// goes on a row by putting its `begin` on the `end` of the row's last chunk.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/track/ChunkMover.h"

namespace lf {

class ChunkManager;

class Chunk : public Component {
  LF_COMPONENT(Chunk)
 public:
  ObjectRef begin;  // direct child at the near end (smaller z)
  ObjectRef end;    // child at the far end; the next chunk's begin goes here

  void VisitFields(FieldVisitor& v) override {
    Field(v, "begin", begin);
    Field(v, "end", end);
  }

  void Awake() override;
  // Hands the manager (may be null: the mover then follows the scene's one ChunkManager).
  void Initialize(ChunkManager* chunkManager);

  float EndZ() const { return end->transform().Position().z; }
  Vec3 EndPosition() const { return end->transform().Position(); }
  Vec3 BeginLocalPosition() const { return begin->transform().LocalPosition(); }

 private:
  Ref<ChunkMover> _chunkMover;
};

// Places `chunk` so that its begin lands on `point` (world); chunks stand unrotated.
void PlaceChunkBeginAt(Chunk& chunk, Vec3 point);

// What every placer does to add a chunk: instantiate `templ` under `parent`, put its begin on
// `point`, and Initialize it with `manager`. Content guarantees the template carries a Chunk.
Chunk* AttachChunk(Scene& scene, const GameObject& templ, GameObject* parent, Vec3 point, ChunkManager* manager);

}  // namespace lf
