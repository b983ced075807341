/*
 * Broadcasts the shared GameOverEvent on every trigger entry, whichever collider it was.
 */
#include "game/pickups/KillZone.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void KillZone::OnTriggerEnter(Collider&) {
  EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
}

}  // namespace lf
