#pragma once
// BoosterManager: times the three boosters on the HUD. A pickup's switch-on shows the kind's
// indicator and drains its fill over the kind's duration of scaled time (a time scale of 0
// holds it); then the same shared event goes out again with Toggle false, and the receivers
// switch the effect off. A second pickup of a running kind starts its time again from full,
// with the effect left on. The kinds run independently.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Image;
class BoosterEvent;
class BoosterSpeedCollectEvent;
class BoosterWeaponCollectEvent;
class BoosterMoneyCollectEvent;

class BoosterManager : public Component {
  LF_COMPONENT(BoosterManager)
 public:
  ObjectRef speedIndicator;
  ObjectRef weaponIndicator;
  ObjectRef moneyIndicator;
  Ref<Image> speedFill;  // fill amount: the share of the time left
  Ref<Image> weaponFill;
  Ref<Image> moneyFill;
  float speedEffectDuration = 0.0f;  // seconds of scaled time; content sets all three
  float moneyEffectDuration = 0.0f;
  float weaponEffectDuration = 0.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  void OnSpeedBoosterCollect(BoosterSpeedCollectEvent& obj);
  void OnWeaponBoosterCollect(BoosterWeaponCollectEvent& obj);
  void OnMoneyBoosterCollect(BoosterMoneyCollectEvent& obj);

 private:
  void Restart(RoutineHandle& boostCor, BoosterEvent& obj, float duration, const ObjectRef& indicator,
               const Ref<Image>& fill);
  Routine BoosterEffectCor(float fullTime, ObjectRef indicatorObject, Ref<Image> fill, BoosterEvent* gameEvent);

  RoutineHandle _speedBoostCor;
  RoutineHandle _moneyBoostCor;
  RoutineHandle _weaponBoostCor;
};

}  // namespace lf
