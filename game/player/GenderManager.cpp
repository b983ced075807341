#include "game/player/GenderManager.h"

#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {

void GenderManager::Awake() {
  Own(ListenToClicks(actionButton, [this] { OnActivateButton(); }));
  // Any stored value but 1 means the girl.
  _bin = Store::GetInt(SaveKeys::Gen, 1) == 1;
  VarSaver::Bin = _bin;
  SwitchGrafics();
}

void GenderManager::Start() { BroadcastChangeModelRequest(); }

// The icon shows the choice in force after the click, as a toggle does.
void GenderManager::OnActivateButton() {
  _bin = !_bin;
  SwitchGrafics();
  BroadcastChangeModelRequest();
  Store::SetInt(SaveKeys::Gen, _bin ? 1 : 0);
  Store::Save();
}

void GenderManager::SwitchGrafics() {
  if (Image* image = actionButtonImage.Get()) image->sprite = _bin ? maleGraph : femGraph;
}

void GenderManager::BroadcastChangeModelRequest() {
  auto& evt = GameEventsHandler::Get().PlayerChangeModelRequestEvent;
  evt.Bin = _bin;
  EventManager::Broadcast(evt);
}

}  // namespace lf
