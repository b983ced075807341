/*
 * Announces the coin through the shared event first, then hands its own trigger to TakePickup for
 * removal.
 */
#include "game/pickups/MoneyDetection.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/pickups/PickupTaking.h"

namespace lf {

void MoneyDetection::OnTriggerEnter(Collider&) {
  EventManager::Broadcast(GameEventsHandler::Get().MoneyCollectEvent);
  TakePickup(*this);
}

}  // namespace lf
