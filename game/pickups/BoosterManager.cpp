/*
 * The three collect events all lead to Restart, which uses the kind's own handle to keep at most
 * one countdown running for it. The countdown, BoosterEffectCor, shows the indicator, drains the
 * fill frame by frame, then sends the event that started it out again as a switch-off. That
 * broadcast also reaches this manager, where Restart ignores it.
 */
#include "game/pickups/BoosterManager.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void BoosterManager::VisitFields(FieldVisitor& v) {
  Field(v, "speedIndicator", speedIndicator);
  Field(v, "weaponIndicator", weaponIndicator);
  Field(v, "moneyIndicator", moneyIndicator);
  Field(v, "speedFill", speedFill);
  Field(v, "weaponFill", weaponFill);
  Field(v, "moneyFill", moneyFill);
  Field(v, "speedEffectDuration", speedEffectDuration);
  Field(v, "moneyEffectDuration", moneyEffectDuration);
  Field(v, "weaponEffectDuration", weaponEffectDuration);
}

void BoosterManager::Awake() {
  Own(EventManager::AddListener<BoosterSpeedCollectEvent, &BoosterManager::OnSpeedBoosterCollect>(this));
  Own(EventManager::AddListener<BoosterMoneyCollectEvent, &BoosterManager::OnMoneyBoosterCollect>(this));
  Own(EventManager::AddListener<BoosterWeaponCollectEvent, &BoosterManager::OnWeaponBoosterCollect>(this));
}

void BoosterManager::OnSpeedBoosterCollect(BoosterSpeedCollectEvent& obj) {
  Restart(_speedBoostCor, obj, speedEffectDuration, speedIndicator, speedFill);
}

void BoosterManager::OnWeaponBoosterCollect(BoosterWeaponCollectEvent& obj) {
  Restart(_weaponBoostCor, obj, weaponEffectDuration, weaponIndicator, weaponFill);
}

void BoosterManager::OnMoneyBoosterCollect(BoosterMoneyCollectEvent& obj) {
  Restart(_moneyBoostCor, obj, moneyEffectDuration, moneyIndicator, moneyFill);
}

void BoosterManager::Restart(RoutineHandle& boostCor, BoosterEvent& obj, float duration, const ObjectRef& indicator,
                             const Ref<Image>& fill) {
  // Our own switch-off comes back here.
  if (!obj.Toggle) return;
  // A stopped routine neither switches the effect off nor hides the indicator.
  if (boostCor) StopRoutine(boostCor);
  // The routine keeps the event's address until its end, so the event must outlive the countdown;
  // a caller's local one would not do.
  boostCor = StartRoutine(BoosterEffectCor(duration, indicator, fill, &obj));
}

// The indicator and fill references are held by value and resolved again at each use, so if one
// goes missing its step is skipped and the countdown still reaches the switch-off.
Routine BoosterManager::BoosterEffectCor(float fullTime, ObjectRef indicatorObject, Ref<Image> fill,
                                         BoosterEvent* gameEvent) {
  if (GameObject* indicator = indicatorObject.Get()) indicator->SetActive(true);
  float t = fullTime;
  while (t >= 0.0f) {
    // With a full time of 5, the fill stands at 0.6 once 2 seconds have passed.
    if (Image* image = fill.Get()) image->SetFillAmount(t / fullTime);
    co_await NextFrame();
    t -= Time::DeltaTime();
  }
  // Must come before the broadcast: with Toggle still true, Restart would take it for a new pickup
  // and begin the countdown again, so the effect would never end.
  gameEvent->Toggle = false;
  EventManager::Broadcast(*gameEvent);
  if (GameObject* indicator = indicatorObject.Get()) indicator->SetActive(false);
}

}  // namespace lf
