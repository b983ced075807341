#include "game/core/GameEvent.h"

namespace lf {

EventClassId NextEventClassId() {
  // Only the main thread touches events; the function-local statics that call this are
  // guarded by the compiler anyway.
  static EventClassId next = 0;
  return next++;
}

}  // namespace lf
