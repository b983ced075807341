#include "game/track/ChunkMover.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/track/ChunkManager.h"

namespace lf {

void ChunkMover::Start() {
  if (!_chunkManager) _chunkManager = scene().One<ChunkManager>();
}

void ChunkMover::LateUpdate() {
  ChunkManager* manager = _chunkManager.Get();
  if (!manager) return;
  // The world speed (speed x slow-down x speed-up) x frame time, in that order, in single precision.
  float step = manager->FrameSpeed() * Time::DeltaTime();
  transform().Translate(Vec3(0.0f, 0.0f, -step), Space::Self);
}

}  // namespace lf
