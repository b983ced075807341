#include "game/player/PlayerModelController.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

void SetShown(const ObjectRef& model, bool shown) {
  if (GameObject* o = model.Get()) o->SetActive(shown);
}

}  // namespace

void PlayerModelController::Awake() {
  Own(EventManager::AddListener<PlayerChangeModelRequestEvent, &PlayerModelController::OnModelChangeEvent>(this));
}

void PlayerModelController::OnModelChangeEvent(PlayerChangeModelRequestEvent& obj) {
  if (obj.Bin) {
    // PlayerModelChangeEvent handlers run inside this call, before VarSaver::Bin is updated, so
    // the event's own Bin is the current one there.
    SetShown(guyModel, true);
    SetShown(girlModel, false);
  } else {
    SetShown(guyModel, false);
    SetShown(girlModel, true);
  }
  // Bullets pick the hit effect of the model in view from it.
  VarSaver::Bin = obj.Bin;
}

}  // namespace lf
