/*
 * Passes `bin` on through the shared event at each enable, without comparing earlier values.
 */
#include "game/player/PlayerModel.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void PlayerModel::OnEnable() {
  auto& evt = GameEventsHandler::Get().PlayerModelChangeEvent;
  evt.Bin = bin;
  EventManager::Broadcast(evt);
}

}  // namespace lf
