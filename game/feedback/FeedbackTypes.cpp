/*
 * Makes the feedback components known to the registry and attaches range checks to those whose
 * fields need limits. A check gets a component it cannot change and a report, and calls Problem
 * for a value out of range. Durations that must be above 0 share Positive. CameraShake and
 * ExplosionShake are registered without a check.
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
#include "game/feedback/RewardBanner.h"
#include "game/feedback/ScreenFlash.h"
#include "game/feedback/UpgradeBounce.h"

namespace lf {
namespace {

// Written as a negated comparison so that NaN, which compares false with everything, is reported
// along with 0 and negatives.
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
  ComponentRegistry::Register<RewardBanner>();
  ContentRules::Add<ScreenFlash>([](const ScreenFlash& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  // With 0 seconds, HitFlash would put the flash material on with no time left to count down, and
  // its LateUpdate would not take it off.
  ContentRules::Add<HitFlash>([](const HitFlash& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  ContentRules::Add<DamageNumbers>([](const DamageNumbers& c, RuleReport& r) {
    // DamageNumbers divides a label's age by this for the fade.
    Positive(r, "seconds", c.seconds);
    if (c.poolSize < 1 || c.poolSize > 64)
      r.Problem("poolSize", "expected from 1 to 64 labels, found " + std::to_string(c.poolSize));
  });
  ContentRules::Add<CoinFlight>([](const CoinFlight& c, RuleReport& r) {
    Positive(r, "seconds", c.seconds);
    if (c.poolSize < 1 || c.poolSize > 64)
      r.Problem("poolSize", "expected from 1 to 64 coins, found " + std::to_string(c.poolSize));
    // Each shower coin takes a pool item, so the pool bounds the shower; 0 is allowed and launches
    // none.
    if (c.bossCoins < 0 || c.bossCoins > c.poolSize)
      r.Problem("bossCoins", "expected from 0 to the poolSize's " + std::to_string(c.poolSize) + " coins, found " +
                                 std::to_string(c.bossCoins));
    // Zero is fine for both: the coins then go straight to their scatter points, or leave them
    // together.
    if (c.burstSeconds < 0.0f || c.stagger < 0.0f)
      r.Problem("burstSeconds", "expected a burst and a stagger of 0 seconds or more");
  });
  ContentRules::Add<RewardBanner>([](const RewardBanner& c, RuleReport& r) {
    Positive(r, "seconds", c.seconds);
    Positive(r, "confettiSeconds", c.confettiSeconds);
    // The pop and the fade have to fit one after the other: 0.25 and 0.5 need seconds of at least
    // 0.75.
    if (c.popSeconds < 0.0f || c.fadeSeconds < 0.0f || c.popSeconds + c.fadeSeconds > c.seconds)
      r.Problem("popSeconds", "expected the pop and the fade to fit in seconds, found " + std::to_string(c.popSeconds) +
                                  " and " + std::to_string(c.fadeSeconds) + " in " + std::to_string(c.seconds));
    if (c.confetti < 0 || c.confetti > 64)
      r.Problem("confetti", "expected from 0 to 64 pieces, found " + std::to_string(c.confetti));
  });
  ContentRules::Add<UpgradeBounce>([](const UpgradeBounce& c, RuleReport& r) { Positive(r, "seconds", c.seconds); });
  ContentRules::Add<HitStop>([](const HitStop& c, RuleReport& r) {
    if (c.bossDeathSeconds < 0.0f || c.bossDeathSeconds > 0.25f)
      r.Problem("bossDeathSeconds", "expected from 0 to 0.25 seconds, found " + std::to_string(c.bossDeathSeconds));
  });
}

}  // namespace lf
