/*
 * Checks which effects the pickup events play and how a lost run turns the body into a ragdoll.
 * Pickups are broadcast directly, while the loss starts at the hitbox and reaches the effects
 * through the health manager's game over, so the scene holds models, health and effects together.
 */
#include "game/player/PlayerEffectController.h"

#include "CharacterFixture.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"

namespace lf::test {
namespace {

class PlayerEffectControllerTest : public CharacterFixture {
 protected:
  void LoadEffects() {
    Load([this](Scene&) {
      AddModels();
      AddHealth();
      AddEffects();
    });
    Step();
  }
  template <class E>
  void Booster(E& e, bool toggle) {
    e.Toggle = toggle;
    EventManager::Broadcast(e);
  }
};

TEST_F(PlayerEffectControllerTest, EachPickupPlaysItsEffectAndEachBoosterPlaysTwice) {
  LoadEffects();
  EventManager::Broadcast(Events().MoneyCollectEvent);
  Booster(Events().BoosterSpeedCollectEvent, true);
  Booster(Events().BoosterSpeedCollectEvent, false);
  Booster(Events().BoosterWeaponCollectEvent, true);
  Booster(Events().BoosterWeaponCollectEvent, false);
  Booster(Events().BoosterMoneyCollectEvent, true);
  Booster(Events().BoosterMoneyCollectEvent, false);
  EXPECT_EQ(Plays(effects->moneyCollectEffect), 1u);
  EXPECT_EQ(Plays(effects->armorCollectEffect), 0u);
  // Three boosters, each switched on and off, make 3 * 2 = 6 plays: the end of a booster plays the
  // effect too.
  EXPECT_EQ(Plays(effects->boosterCollectEffect), 6u);
}

TEST_F(PlayerEffectControllerTest, ArmorAtFullHealthPlaysTheArmorAndTheMoneyEffect) {
  LoadEffects();  // health 1 of 1
  EventManager::Broadcast(Events().ArmorCollectEvent);
  EXPECT_EQ(Plays(effects->armorCollectEffect), 1u);
  // The health manager answers armor at the threshold with a money pickup, so one event plays both
  // effects.
  EXPECT_EQ(Plays(effects->moneyCollectEffect), 1u);
}

TEST_F(PlayerEffectControllerTest, TheLossTurnsTheBodyIntoARagdollAndASecondLossChangesNothing) {
  LoadEffects();
  hitbox->TakeDamage(1);  // health 1: the run is lost
  auto expectRagdoll = [&] {
    EXPECT_FALSE(guyAnimator->Enabled());
    EXPECT_FALSE(girlAnimator->Enabled());
    for (const Ref<Rigidbody>& body : effects->rigidbodies) {
      EXPECT_TRUE(body->useGravity);
      EXPECT_FALSE(body->isKinematic);
    }
  };
  expectRagdoll();
  float startY = effects->rigidbodies[0]->transform().Position().y;
  // The flags alone would not prove that the bodies are simulated, so the fall itself is measured.
  Step(30);
  float fallenY = effects->rigidbodies[0]->transform().Position().y;
  EXPECT_LT(fallenY, startY - 0.5f) << "physics moves the bodies";

  // Sent by hand because the health manager ignores damage after its own loss, so a second hit
  // would bring no second game over.
  EventManager::Broadcast(Events().GameOverEvent);
  expectRagdoll();
  Step();
  // A body put back to its starting pose by the second event would be higher than this.
  EXPECT_LE(effects->rigidbodies[0]->transform().Position().y, fallenY);
}

}  // namespace
}  // namespace lf::test
