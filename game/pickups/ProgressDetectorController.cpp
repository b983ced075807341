/*
 * Each entry sends the shared progress event as it stands; no count is kept here.
 */
#include "game/pickups/ProgressDetectorController.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void ProgressDetectorController::OnTriggerEnter(Collider&) {
  EventManager::Broadcast(GameEventsHandler::Get().PlayerProgressEvent);
}

}  // namespace lf
