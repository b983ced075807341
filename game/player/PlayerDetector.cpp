#include "game/player/PlayerDetector.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void PlayerDetector::Awake() {
  Own(EventManager::AddListener<EnemyKilledEvent, &PlayerDetector::OnEnemyKilled>(this));
  Own(EventManager::AddListener<PlayerModelChangeEvent, &PlayerDetector::OnPlayerModelChange>(this));
}

void PlayerDetector::OnTriggerEnter(Collider& other) {
  _targets.emplace_back(&other.gameObject());
  UpdateList();
}

void PlayerDetector::OnTriggerExit(Collider& other) {
  Remove(ObjectRef(&other.gameObject()));
  UpdateList();
}

void PlayerDetector::OnEnemyKilled(EnemyKilledEvent& obj) {
  Remove(obj.Transform);
  UpdateList();
}

void PlayerDetector::OnPlayerModelChange(PlayerModelChangeEvent&) { BroadcastTargetChange(); }

void PlayerDetector::Remove(const ObjectRef& target) {
  auto it = std::find(_targets.begin(), _targets.end(), target);
  if (it != _targets.end()) _targets.erase(it);
}

void PlayerDetector::UpdateList() {
  // The sort reads every entry's position; destroyed ones would have none.
  std::erase_if(_targets, [](const ObjectRef& t) { return !t; });
  std::stable_sort(_targets.begin(), _targets.end(), [](const ObjectRef& a, const ObjectRef& b) {
    return a->transform().Position().z < b->transform().Position().z;
  });
  BroadcastTargetChange();
}

void PlayerDetector::BroadcastTargetChange() {
  auto& evt = GameEventsHandler::Get().PlayerTargetChangeEvent;
  evt.Target = _targets.empty() ? ObjectRef() : _targets.front();
  EventManager::Broadcast(evt);
}

}  // namespace lf
