/*
 * Fetches the shared event instances from the runtime's services.
 */
#include "game/core/GameEventsHandler.h"

#include "engine/runtime/Runtime.h"

namespace lf {

GameEventsHandler& GameEventsHandler::Get() { return Runtime::Service<GameEventsHandler>(); }

}  // namespace lf
