#include "game/pickups/EndChunkDetection.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void EndChunkDetection::Awake() { _trigger = gameObject().GetComponent<Collider>(); }

void EndChunkDetection::OnTriggerEnter(Collider&) {
  // Disabled at once: a second shape entering in the same step is not delivered.
  if (Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
  EventManager::Broadcast(GameEventsHandler::Get().PlayerFinishLevelEvent);
}

}  // namespace lf
