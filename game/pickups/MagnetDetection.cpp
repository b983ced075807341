/*
 * Each entry broadcasts the one shared magnet event; the entering collider is not looked at.
 */
#include "game/pickups/MagnetDetection.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void MagnetDetection::OnTriggerEnter(Collider&) {
  EventManager::Broadcast(GameEventsHandler::Get().MagnetActivationEvent);
}

}  // namespace lf
