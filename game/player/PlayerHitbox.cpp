/*
 * Copies the damage unchanged into the shared event, which carries it to the subscribers.
 */
#include "game/player/PlayerHitbox.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void PlayerHitbox::TakeDamage(int damage) {
  auto& evt = GameEventsHandler::Get().PlayerTakeDamageEvent;
  evt.Damage = damage;
  EventManager::Broadcast(evt);
}

}  // namespace lf
