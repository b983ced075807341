/*
 * Makes the pickup components known to the engine and attaches data checks to two of them.
 * RegisterPickupsTypes passes each type to ComponentRegistry, then hands ContentRules one check
 * function for BoosterManager and one for BoosterDetection. The checks change nothing in the
 * component: they read its fields and write each problem, with the field's name, to the
 * RuleReport.
 */
#include "game/pickups/PickupsTypes.h"

#include <string>

#include "engine/content/ContentRules.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/pickups/ArmorDetection.h"
#include "game/pickups/BoosterController.h"
#include "game/pickups/BoosterDetection.h"
#include "game/pickups/BoosterManager.h"
#include "game/pickups/CheckPointDetection.h"
#include "game/pickups/EndChunkDetection.h"
#include "game/pickups/KillZone.h"
#include "game/pickups/MagnetDetection.h"
#include "game/pickups/MoneyDetection.h"
#include "game/pickups/ProgressDetectorController.h"
#include "game/pickups/Spinner.h"
#include "game/pickups/WaterDetection.h"

namespace lf {
namespace {

// A duration of 0 would end the booster in the frame after its pickup and divide the fill by 0.
void CheckDuration(float seconds, const char* field, RuleReport& r) {
  // Written as a negated comparison so that NaN is reported too; `seconds <= 0` would let it pass.
  if (!(seconds > 0.0f)) r.Problem(field, "expected a positive number of seconds, found " + std::to_string(seconds));
}

void CheckBoosterManager(const BoosterManager& m, RuleReport& r) {
  CheckDuration(m.speedEffectDuration, "speedEffectDuration", r);
  CheckDuration(m.moneyEffectDuration, "moneyEffectDuration", r);
  CheckDuration(m.weaponEffectDuration, "weaponEffectDuration", r);
}

// The drawn kind indexes the list: a missing or shared variant would show the wrong capsule.
void CheckBoosterVariants(const BoosterDetection& d, RuleReport& r) {
  if (d.boosters.size() != kBoosterTypeCount) {
    r.Problem("boosters", "expected one variant per booster kind (Speed, Weapon, Money), found " +
                              std::to_string(d.boosters.size()));
    // With a wrong count the list is already refused, so the search for shared variants is
    // skipped.
    return;
  }
  // Each pair is compared once and the later slot is named: for variants A, B, A the report is on
  // boosters[2]. An empty slot never counts as shared, so two empty ones are not reported here,
  // and Name() is reached just for a variant that exists.
  for (size_t i = 0; i < d.boosters.size(); ++i)
    for (size_t j = i + 1; j < d.boosters.size(); ++j)
      if (d.boosters[i] && d.boosters[i] == d.boosters[j].Get())
        r.Problem("boosters[" + std::to_string(j) + "]",
                  "expected a variant of its own, found \"" + d.boosters[j]->Name() + "\" twice");
}

}  // namespace

void RegisterPickupsTypes() {
  ComponentRegistry::Register<MoneyDetection>();
  ComponentRegistry::Register<ArmorDetection>();
  ComponentRegistry::Register<MagnetDetection>();
  ComponentRegistry::Register<BoosterDetection>();
  ComponentRegistry::Register<BoosterController>();
  ComponentRegistry::Register<CheckPointDetection>();
  ComponentRegistry::Register<EndChunkDetection>();
  ComponentRegistry::Register<KillZone>();
  ComponentRegistry::Register<WaterDetection>();
  ComponentRegistry::Register<ProgressDetectorController>();
  ComponentRegistry::Register<BoosterManager>();
  ComponentRegistry::Register<Spinner>();

  ContentRules::Add<BoosterManager>(CheckBoosterManager);
  ContentRules::Add<BoosterDetection>(CheckBoosterVariants);
}

}  // namespace lf
