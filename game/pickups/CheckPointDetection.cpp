#include "game/pickups/CheckPointDetection.h"

#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {

void CheckPointDetection::VisitFields(FieldVisitor& v) { Field(v, "_effect", _effect); }

void CheckPointDetection::Awake() { _trigger = gameObject().GetComponent<Collider>(); }

void CheckPointDetection::OnTriggerEnter(Collider&) {
  if (Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
  BroadcastCheckpointCross();
  CountPlayedLevel();
  // The overlay advanced the section during the broadcast: 0 now means section 2 was closed.
  if (VarSaver::SectionNumber == 0)
    if (ParticleEffect* effect = _effect.Get()) effect->Play();
}

void CheckPointDetection::BroadcastCheckpointCross() {
  auto& evt = GameEventsHandler::Get().PlayerCheckpointCrossEvent;
  evt.Section = VarSaver::SectionNumber;
  EventManager::Broadcast(evt);
}

// The save also flushes what the receivers stored during the broadcast.
void CheckPointDetection::CountPlayedLevel() {
  Store::SetInt(SaveKeys::PlayedLevels, SaturatingIncrement(Store::GetInt(SaveKeys::PlayedLevels, 0)));
  Store::Save();
}

}  // namespace lf
