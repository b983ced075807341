/*
 * Entry and exit share one event object that keeps its last value, so Toggle is written before
 * each broadcast, never left over from the previous one.
 */
#include "game/pickups/WaterDetection.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {
namespace {

void BroadcastSlowDown(bool toggle) {
  auto& evt = GameEventsHandler::Get().SlowDownEvent;
  evt.Toggle = toggle;
  EventManager::Broadcast(evt);
}

}  // namespace

void WaterDetection::OnTriggerEnter(Collider&) { BroadcastSlowDown(true); }

void WaterDetection::OnTriggerExit(Collider&) { BroadcastSlowDown(false); }

}  // namespace lf
