#pragma once
// VarSaver: values that components hand to each other within one process. They are not saved,
// and survive scene reloads; a component that needs a fresh value sets it on creation. Plain
// values: no checks, no side effects. Main thread only. Tests put them back with
// ResetSharedValues (tests/support/ProcessState.h); a new value is added there too.
#include "engine/scene/Ref.h"

namespace lf {

class VarSaver {
 public:
  VarSaver() = delete;

  // Chunks in the level list the chunk placer took last.
  static inline int LevelLength = 0;
  // Section of the run: 0, 1, 2, then 0 again.
  static inline int SectionNumber = 0;
  // Index of the ambience applied last.
  static inline int AmbienceNumber = 0;
  // Character model in use: true the guy, false the girl.
  static inline bool Bin = false;
  // The road's despawn point, behind the player: what passes it has left the road. The chunk
  // placer sets it as it wakes; empty (or gone) in a scene without one.
  static inline ObjectRef DespawnPoint;
};

}  // namespace lf
