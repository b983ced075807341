#include "game/core/GameEvent.h"

namespace lf {

EventClassId NextEventClassId() {
  // Not atomic: events, like the bus, belong to the main thread.
  static EventClassId next = 0;
  return next++;
}

}  // namespace lf
