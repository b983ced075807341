#pragma once
// ChunkMover: moves its chunk toward the player at the world speed, after all per-frame
// updates, so the placers always test the positions of the previous frame.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/track/ChunkManager.h"

namespace lf {

class ChunkMover : public Component {
  LF_COMPONENT(ChunkMover)
 public:
  void Initialize(ChunkManager* chunkManager) { _chunkManager = chunkManager; }
  ChunkManager* Manager() const { return _chunkManager.Get(); }

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<ChunkManager> _chunkManager;
};

}  // namespace lf
