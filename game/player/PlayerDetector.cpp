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

// Erases one entry at most: an object with two shapes inside is listed twice and stays until both
// have left. A target not in the list is ignored.
void PlayerDetector::Remove(const ObjectRef& target) {
  auto it = std::find(_targets.begin(), _targets.end(), target);
  if (it != _targets.end()) _targets.erase(it);
}

void PlayerDetector::UpdateList() {
  // The sort reads every entry's position; destroyed ones would have none.
  std::erase_if(_targets, [](const ObjectRef& t) { return !t; });
  // Nearest first, equals in the order they came: an insertion sort is as stable as
  // std::stable_sort without the buffer that one asks the heap for on every call.
  for (size_t i = 1; i < _targets.size(); ++i) {
    ObjectRef target = _targets[i];
    const float z = target->transform().Position().z;
    size_t at = i;
    for (; at > 0 && z < _targets[at - 1]->transform().Position().z; --at) _targets[at] = _targets[at - 1];
    _targets[at] = target;
  }
  BroadcastTargetChange();
}

void PlayerDetector::BroadcastTargetChange() {
  auto& evt = GameEventsHandler::Get().PlayerTargetChangeEvent;
  // An empty list sends an empty reference, which tells listeners to drop their target.
  evt.Target = _targets.empty() ? ObjectRef() : _targets.front();
  EventManager::Broadcast(evt);
}

}  // namespace lf
