/*
 * Awake draws `_type`, which decides both the variant shown and, through EventOfType, the shared
 * event that OnTriggerEnter broadcasts before the pickup is taken.
 */
#include "game/pickups/BoosterDetection.h"

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/pickups/PickupTaking.h"

namespace lf {

void BoosterDetection::VisitFields(FieldVisitor& v) { Field(v, "boosters", boosters); }

void BoosterDetection::Awake() {
  _type = static_cast<BoosterType>(Random::Range(0, kBoosterTypeCount));
  // Content guarantees one variant per kind.
  size_t index = static_cast<size_t>(_type);
  // A short list or an unset entry only leaves the variant unshown; the capsule still grants its
  // kind.
  if (index < boosters.size())
    if (GameObject* variant = boosters[index].Get()) variant->SetActive(true);
}

void BoosterDetection::OnTriggerEnter(Collider&) {
  BoosterEvent& evt = EventOfType();
  // The event object is shared and BoosterManager leaves Toggle false when a booster runs out, so
  // it is set before each broadcast.
  evt.Toggle = true;
  EventManager::Broadcast(evt);
  TakePickup(*this);
}

BoosterEvent& BoosterDetection::EventOfType() const {
  GameEventsHandler& events = GameEventsHandler::Get();
  switch (_type) {
    case BoosterType::Weapon:
      return events.BoosterWeaponCollectEvent;
    case BoosterType::Money:
      return events.BoosterMoneyCollectEvent;
    // Speed shares the final return, which also covers a value outside the enum.
    case BoosterType::Speed:
      break;
  }
  return events.BoosterSpeedCollectEvent;
}

}  // namespace lf
