/*
 * Broadcasts the shared ArmorCollectEvent, then hands the pickup to TakePickup; the entering
 * collider is not examined.
 */
#include "game/pickups/ArmorDetection.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/pickups/PickupTaking.h"

namespace lf {

void ArmorDetection::OnTriggerEnter(Collider&) {
  EventManager::Broadcast(GameEventsHandler::Get().ArmorCollectEvent);
  TakePickup(*this);
}

}  // namespace lf
