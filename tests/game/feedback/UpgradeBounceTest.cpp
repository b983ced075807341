/*
 * Checks that an upgrade button hops at the moment the money comes to cover its price. A test
 * stores a starting amount, loads the HUD and earns through the enemy-killed event; MoneyManager
 * counts the money, and the hop has begun by the time the broadcast returns. Only the change from
 * too little to enough starts one.
 */
#include "game/feedback/UpgradeBounce.h"

#include <gtest/gtest.h>

#include "FeedbackFixture.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/ui/MoneyManager.h"

namespace lf::test {
namespace {

// The HUD's money manager and three buttons, with the first upgrade's price at hand: all three
// cost the same at level 0.
class UpgradeBounceTest : public FeedbackFixture {
 protected:
  // The amount has to be stored before the load, because the money manager takes its starting
  // total from there.
  void LoadHud(int money) {
    Store::SetInt(SaveKeys::MoneyTotal, money);
    Load([this](Scene& s) {
      GameObject* hud = s.CreateObject("HUD");
      for (int i = 0; i < 3; ++i) {
        buttons[i] = hud->AddChild("Button " + std::to_string(i))->AddComponent<RectTransform>();
        buttons[i]->anchoredPosition = Vec2(20.0f, 300.0f + 80.0f * i);
      }
      manager = hud->AddComponent<MoneyManager>();
      bounce = hud->AddComponent<UpgradeBounce>();
      bounce->dpsUpgradeButton = buttons[0];
      bounce->armorUpgradeButton = buttons[1];
      bounce->moneyUpgradeButton = buttons[2];
    });
    Step();
  }
  void Earn(int amount) {
    auto& killed = GameEventsHandler::Get().EnemyKilledEvent;
    killed.Cost = amount;
    EventManager::Broadcast(killed);
  }
  static int Price() { return MoneyManager::UpgradeCost(0); }

  RectTransform* buttons[3] = {};
  MoneyManager* manager = nullptr;
  UpgradeBounce* bounce = nullptr;
};

TEST_F(UpgradeBounceTest, AButtonHopsWhenItsUpgradeBecomesAffordableAndLandsWhereItWas) {
  LoadHud(0);
  // One short of the price starts nothing; the next 1 reaches it exactly, which already counts as
  // affordable.
  Earn(Price() - 1);
  EXPECT_FALSE(bounce->Hopping(0));
  Earn(1);
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(bounce->Hopping(b)) << b;
  // Begins at the resting y, so a button that never moved would leave it at 300 and fail the check
  // below.
  float highest = 300.0f;
  for (int f = 0; f < 40; ++f) {
    Step();
    highest = std::min(highest, buttons[0]->anchoredPosition.y);
  }
  EXPECT_LT(highest, 300.0f - 0.5f * bounce->height) << "it went up (y runs down)";
  EXPECT_FALSE(bounce->Hopping(0));
  // Compared exactly, so that repeated hops cannot make a button drift; the third one rests at 300
  // + 80 * 2 = 460.
  EXPECT_EQ(buttons[0]->anchoredPosition, Vec2(20.0f, 300.0f));
  EXPECT_EQ(buttons[2]->anchoredPosition, Vec2(20.0f, 460.0f));
}

TEST_F(UpgradeBounceTest, NoHopForWhatWasAffordableAlreadyOrStaysSo) {
  LoadHud(Price());
  EXPECT_FALSE(bounce->Hopping(0)) << "affordable from the start";
  Earn(5);
  EXPECT_FALSE(bounce->Hopping(0)) << "still affordable";
  ASSERT_TRUE(manager->TryWeaponUpgrade());  // the damage upgrade's price goes up past the money
  EXPECT_FALSE(bounce->Hopping(0));
  // Earning the whole new price is enough whatever was left over after the purchase.
  Earn(manager->DamageUpgradeCost());
  EXPECT_TRUE(bounce->Hopping(0)) << "affordable again";
}

TEST_F(UpgradeBounceTest, ReducedMotionKeepsTheButtonsStill) {
  // The same earning starts a hop in the first test, so here only this setting can hold it back.
  Store::SetInt("ReducedMotion", 1);
  LoadHud(0);
  Earn(Price());
  EXPECT_FALSE(bounce->Hopping(0));
}

}  // namespace
}  // namespace lf::test
