/*
 * Keeps one Hop for each upgrade button, under the index that its money signal passes to
 * OnAffordable. A change from unaffordable to affordable records the button's resting place and
 * starts a countdown; Update turns the countdown into a lift above that place, and Land ends it.
 * Without a MoneyManager nothing is subscribed, so no countdown starts.
 */
#include "game/feedback/UpgradeBounce.h"

#include <cmath>
#include <numbers>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerSettings.h"
#include "game/ui/MoneyManager.h"

namespace lf {

void UpgradeBounce::VisitFields(FieldVisitor& v) {
  Field(v, "dpsUpgradeButton", dpsUpgradeButton);
  Field(v, "armorUpgradeButton", armorUpgradeButton);
  Field(v, "moneyUpgradeButton", moneyUpgradeButton);
  Field(v, "height", height);
  Field(v, "seconds", seconds);
  Field(v, "hops", hops);
}

void UpgradeBounce::Start() {
  _money = gameObject().GetComponent<MoneyManager>();
  if (!_money) {
    Log::Warning("UpgradeBounce: no MoneyManager on \"%s\"; the buttons never hop", gameObject().Path().c_str());
    return;
  }
  // The current state is stored before listening, so a later signal repeating "affordable" is not
  // taken for a change.
  _hops[0] = {dpsUpgradeButton, _money->MoneyTotal() >= _money->DamageUpgradeCost()};
  _hops[1] = {armorUpgradeButton, _money->MoneyTotal() >= _money->HealthUpgradeCost()};
  _hops[2] = {moneyUpgradeButton, _money->MoneyTotal() >= _money->MoneyUpgradeCost()};
  Own(_money->WeaponEnoughMoney.Add([this](bool affordable) { OnAffordable(0, affordable); }));
  Own(_money->ArmorEnoughMoney.Add([this](bool affordable) { OnAffordable(1, affordable); }));
  Own(_money->MoneyEnoughMoney.Add([this](bool affordable) { OnAffordable(2, affordable); }));
}

void UpgradeBounce::OnDestroy() {
  for (Hop& hop : _hops) Land(hop);
}

void UpgradeBounce::OnAffordable(int button, bool affordable) {
  Hop& hop = _hops[button];
  bool becameAffordable = affordable && !hop.affordable;
  // Stored before the early return: a change that comes during a hop or under reduced motion is
  // used up, not replayed later.
  hop.affordable = affordable;
  if (!becameAffordable || hop.left > 0.0f || !hop.rect || PlayerSettings::ReducedMotion()) return;
  // Reached only when no hop is running; otherwise the lifted position would be saved as the
  // resting one and the button would creep upward.
  hop.rest = hop.rect->anchoredPosition;
  hop.left = seconds;
}

void UpgradeBounce::Update() {
  for (Hop& hop : _hops) {
    if (hop.left <= 0.0f) continue;
    hop.left -= Time::UnscaledDeltaTime();
    RectTransform* rect = hop.rect.Get();
    if (hop.left <= 0.0f || !rect) {
      Land(hop);
      continue;
    }
    float t = 1.0f - hop.left / seconds;
    // Each hop is one arch of the sine, under a height that shrinks to 0. With height 16 and 2
    // hops, t = 0.25 lifts 12, t = 0.5 touches down and t = 0.75 lifts 4.
    float lift = height * (1.0f - t) * std::abs(std::sin(std::numbers::pi_v<float> * static_cast<float>(hops) * t));
    rect->anchoredPosition = hop.rest - Vec2(0.0f, lift);  // y runs down
  }
}

void UpgradeBounce::Land(Hop& hop) {
  // A button that never hopped has `left` 0 and a `rest` of (0, 0), so it must not be moved.
  if (hop.left != 0.0f)
    if (RectTransform* rect = hop.rect.Get()) rect->anchoredPosition = hop.rest;
  hop.left = 0.0f;
}

}  // namespace lf
