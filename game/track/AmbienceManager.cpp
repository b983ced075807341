#include "game/track/AmbienceManager.h"

#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {

void AmbienceManager::Awake() {
  _ambienceNumber = Store::GetInt(SaveKeys::Ambience, 0);
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &AmbienceManager::OnCheckpointCross>(this));
}

void AmbienceManager::Start() { UpdateAmbience(); }

void AmbienceManager::UpdateAmbience() {
  // After the last ambience comes the first; a stored number out of range (the store is a
  // file a player can edit) is brought back the same way.
  if (_ambienceNumber < 0 || _ambienceNumber >= kAmbienceCount) _ambienceNumber = 0;
  if (RenderSettings* settings = scene().One<RenderSettings>())
    settings->skybox = skyboxMaterials[static_cast<size_t>(_ambienceNumber)];
  AmbienceChange.Raise();
  Store::SetInt(SaveKeys::Ambience, _ambienceNumber);  // saved by the checkpoint right after
  VarSaver::AmbienceNumber = _ambienceNumber;
  EventManager::Broadcast(GameEventsHandler::Get().AmbienceChangeEvent);
}

void AmbienceManager::OnCheckpointCross(PlayerCheckpointCrossEvent& obj) {
  if (obj.Section == 2) {
    _ambienceNumber = SaturatingIncrement(_ambienceNumber);
    UpdateAmbience();
  }
  Log::Debug("AmbienceManager: checkpoint of section %d, ambience %d", obj.Section, _ambienceNumber);
}

}  // namespace lf
