#pragma once
// ChunkRow: the chunks of one row laid end to end along z, nearest first. The placers grow it
// at its far end and drop what has passed behind; dropping and cutting always keep one chunk,
// so the row has an end to grow from.
#include <deque>

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "game/track/Chunk.h"

namespace lf {

class ChunkManager;
class GameObject;
class Scene;

class ChunkRow {
 public:
  // Appends a chunk that is already in the scene (where the row begins).
  void Adopt(Chunk& chunk) { chunks_.push_back(&chunk); }
  // Attaches a copy of `templ` (see AttachChunk) with its begin on `point`, or on the row's end.
  Chunk& AttachAt(Scene& scene, const GameObject& templ, GameObject* parent, Vec3 point, ChunkManager* manager);
  Chunk& AttachAtEnd(Scene& scene, const GameObject& templ, GameObject* parent, ChunkManager* manager);

  // The far end is short of `z`; false for an empty row.
  bool EndsBefore(float z) const { return !chunks_.empty() && Last().EndZ() < z; }
  // Destroys the nearest chunk once its far end has passed `z` (one a call, as the row moves
  // a little each frame).
  void DropPassed(Scene& scene, float z);
  // Destroys chunks from the far end while it lies beyond `z`.
  void CutBeyond(Scene& scene, float z);
  // Destroys every chunk and empties the row.
  void DestroyAll(Scene& scene);
  // Forgets the chunks without destroying them.
  void Clear() { chunks_.clear(); }

  bool Empty() const { return chunks_.empty(); }
  Chunk& First() const { return *chunks_.front(); }
  Chunk& Last() const { return *chunks_.back(); }
  const std::deque<Ref<Chunk>>& Chunks() const { return chunks_; }

 private:
  std::deque<Ref<Chunk>> chunks_;
};

}  // namespace lf
