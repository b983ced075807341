/*
 * Checks that the hitbox passes each hit on as a damage event with its amount unchanged, zero and
 * negative included, so any limit on damage has to be applied by the listeners.
 */
#include "game/player/PlayerHitbox.h"

#include <vector>

#include "CharacterFixture.h"

namespace lf::test {
namespace {

TEST(PlayerHitbox, TurnsEveryHitIntoTheDamageEventAndNothingElse) {
  Heard<PlayerTakeDamageEvent> damage([](const PlayerTakeDamageEvent& e) { return e.Damage; });
  Engine engine;
  engine.scene().Load([](Scene& s) { s.CreateObject("Hitbox")->AddComponent<PlayerHitbox>(); });
  IHitbox* hitbox = engine.scene().Find("Hitbox")->GetComponent<PlayerHitbox>();
  hitbox->TakeDamage(3);
  hitbox->TakeDamage(0);
  hitbox->TakeDamage(-2);
  EXPECT_EQ(damage.values, (std::vector<int>{3, 0, -2}));
}

}  // namespace
}  // namespace lf::test
