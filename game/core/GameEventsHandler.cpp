#include "game/core/GameEventsHandler.h"

namespace lf {

GameEventsHandler& GameEventsHandler::Get() {
  // Never destroyed, so code that runs during process exit can still broadcast.
  static GameEventsHandler* handler = new GameEventsHandler;
  return *handler;
}

}  // namespace lf
