/*
 * Registers the feedback components with ComponentRegistry, then gives ContentRules a check for
 * those whose field values have limits. Each check reads a component's fields and reports a bad
 * value to the RuleReport under the field's name; it corrects nothing.
 */
#include "game/feedback/FeedbackTypes.h"

#include "engine/content/ContentRules.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/feedback/CameraShake.h"
#include "game/feedback/CoinFlight.h"
#include "game/feedback/DamageNumbers.h"
#include "game/feedback/ExplosionShake.h"
#include "game/feedback/HitFlash.h"
#include "game/feedback/HitStop.h"
#include "game/feedback/ScreenFlash.h"
#include "game/feedback/UpgradeBounce.h"

namespace lf {
namespace {

// Negating `value > 0` reports NaN as well as 0 and negatives, because a comparison with NaN is
// false.
void Positive(RuleReport& r, const char* field, float value) {
  if (!(value > 0.0f)) r.Problem(field, "expected a number of seconds above 0, found " + std::to_string(value));
}

}  // namespace

void RegisterFeedbackTypes() {
  ComponentRegistry::Register<CameraShake>();
  ComponentRegistry::Register<ExplosionShake>();
  ComponentRegistry::Register<HitStop>();
  ComponentRegistry::Register<ScreenFlash>();
  ComponentRegistry::Register<HitFlash>();
  ComponentRegistry::Register<DamageNumbers>();
  ComponentRegistry::Register<CoinFlight>();
  ComponentRegistry::Register<UpgradeBounce>();
  ContentRules::Add<ScreenFlash>([](const ScreenFlash& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  // HitFlash depends on this: with `seconds` at 0, Flash would swap the materials, but LateUpdate
  // would find no time left to run down and leave them swapped until OnDestroy.
  ContentRules::Add<HitFlash>([](const HitFlash& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  ContentRules::Add<DamageNumbers>([](const DamageNumbers& c, RuleReport& r) {
    Positive(r, "seconds", c.seconds);
    // Both ends pass: 1 and 64 are accepted, 0 and 65 are reported. An empty pool has nothing to
    // give, and its Take returns null.
    if (c.poolSize < 1 || c.poolSize > 64)
      r.Problem("poolSize", "expected from 1 to 64 labels, found " + std::to_string(c.poolSize));
  });
  ContentRules::Add<CoinFlight>([](const CoinFlight& c, RuleReport& r) {
    Positive(r, "seconds", c.seconds);
    if (c.poolSize < 1 || c.poolSize > 64)
      r.Problem("poolSize", "expected from 1 to 64 coins, found " + std::to_string(c.poolSize));
  });
  ContentRules::Add<UpgradeBounce>([](const UpgradeBounce& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  ContentRules::Add<HitStop>([](const HitStop& c, RuleReport& r) {
    // Zero passes here, unlike the durations above.
    if (c.bossDeathSeconds < 0.0f || c.bossDeathSeconds > 0.25f)
      r.Problem("bossDeathSeconds", "expected from 0 to 0.25 seconds, found " + std::to_string(c.bossDeathSeconds));
  });
}

}  // namespace lf
