/*
 * Drives the money manager through a loaded HUD scene: a test fills the store, loads the scene,
 * sends kills, pickups, boosters or purchases, and reads the outcome from the manager, the
 * broadcast events, the recorder, the published run state and the store. Stored values must be in
 * place before loading, because that is when they are read. Tests that loop over cases switch to a
 * memory store and unload the scene per case, while the event listeners live for the whole test.
 */
#include "game/ui/MoneyManager.h"

#include <climits>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using Raised = std::vector<std::string>;

// What one pricing or money change raises, in order.
Raised Three(bool weapon, bool armor, bool income) {
  // The braces build two-character strings spelled like the recorder's entries: Three(0, 1, 0) is
  // W0, A1, M0.
  return {std::string{'W', weapon ? '1' : '0'}, std::string{'A', armor ? '1' : '0'},
          std::string{'M', income ? '1' : '0'}};
}
Raised Join(std::vector<Raised> parts) {
  Raised out;
  for (const Raised& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The listeners are members, so they exist before a test body loads the scene and catch the total
// sent while loading. Expected amounts therefore begin with that total unless the list is cleared
// first.
class MoneyManagerTest : public HudFixture {
 protected:
  // Takes the maximum health, not the armor level: the stored value is one above the level, so 4
  // is read back as armor level 3. Call it before loading.
  void StoreLevels(int weapon, int maxHealth, int income) {
    Store::SetInt(SaveKeys::WeaponUpgradeLevel, weapon);
    Store::SetInt(SaveKeys::MaxHealth, maxHealth);
    Store::SetInt(SaveKeys::MoneyUpgradeLevel, income);
  }
  // The event object is shared, so the flag is written just before the broadcast and stays on it
  // afterwards.
  void SetBooster(bool on) {
    Events().BoosterMoneyCollectEvent.Toggle = on;
    EventManager::Broadcast(Events().BoosterMoneyCollectEvent);
  }

  Heard<MoneyAmountChangeEvent> amounts{[](const MoneyAmountChangeEvent& e) { return e.Amount; }};
  Heard<PlayerDPSUpgradeEvent> dpsUpgrades{[](const PlayerDPSUpgradeEvent& e) { return e.Level; }};
  Heard<PlayerArmorUpgradeEvent> armorUpgrades{[](const PlayerArmorUpgradeEvent& e) { return e.Level; }};
};

TEST_F(MoneyManagerTest, PricesGrowByHalfInSinglePrecisionAndStopAtTheLargestInt) {
  // The table fits 10 times 1.5 to the power of the level, plus 15, cut to an integer: level 2
  // gives 22.5 + 15 = 37.5, hence 37.
  const int table[] = {25, 30, 37, 48, 65, 90, 128, 185, 271, 399, 591, 879, 1312};
  for (int level = 0; level <= 12; ++level) EXPECT_EQ(MoneyManager::UpgradeCost(level), table[level]) << level;

  struct Case {
    const char* name;
    int level, price;
  };
  // Level 47 is 1889249024 + 15. Floats of this size lie 128 apart, so the 15 would vanish if
  // added in single precision. The next level is about 2.83 billion, beyond int, and has to be
  // clamped.
  const Case edge[] = {
      {"the last price below the limit", 47, 1889249039},
      {"the first price beyond it", 48, INT_MAX},
      {"far beyond", 49, INT_MAX},
      {"where the power itself is infinite", 1000, INT_MAX},
  };
  for (const Case& c : edge) EXPECT_EQ(MoneyManager::UpgradeCost(c.level), c.price) << c.name;
}

TEST_F(MoneyManagerTest, EmptyStoreStartsPoorAtLevel0WithEveryUpgradeOutOfReach) {
  LoadAndStart();
  EXPECT_EQ(money->MoneyTotal(), 0);
  EXPECT_EQ(money->DamageUpgradeLevel(), 0);
  EXPECT_EQ(money->HealthUpgradeLevel(), 0);
  EXPECT_EQ(money->MoneyUpgradeLevel(), 0);
  EXPECT_EQ(money->DamageUpgradeCost(), 25);
  EXPECT_EQ(money->HealthUpgradeCost(), 25);
  EXPECT_EQ(money->MoneyUpgradeCost(), 25);
  // One round per price computed while loading, in weapon, armor, income order: a price not yet
  // computed is still 0 and reads as affordable until its own round. The total goes out before
  // the first frame.
  EXPECT_EQ(notifications->raised, Join({Three(0, 1, 1), Three(0, 0, 1), Three(0, 0, 0)}));
  EXPECT_EQ(amounts.values, std::vector<int>{0});
}

TEST_F(MoneyManagerTest, StoredProgressIsReadBackAndLevelsBelow0ReadAs0) {
  struct Case {
    const char* name;
    int weapon, maxHealth, income;
    int weaponLevel, armorLevel, incomeLevel;
    int weaponCost, armorCost, incomeCost;
    size_t warnings;
  };
  // Armor is one below the stored maximum health. In the third row a stored 0 becomes -1, a
  // negative level like the other two, hence three warnings. In the last row, plain int
  // subtraction of one from INT_MIN would overflow.
  const Case cases[] = {
      {"levels as stored", 12, 4, 2, 12, 3, 2, 1312, 48, 37, 0},
      {"an armor level at the price limit", 0, 49, 0, 0, 48, 0, 25, INT_MAX, 25, 0},
      {"negative levels", -3, 0, -1, 0, 0, 0, 25, 25, 25, 3},
      {"the lowest stored maximum health", 0, INT_MIN, 0, 0, 0, 0, 25, 25, 25, 1},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    StoreLevels(c.weapon, c.maxHealth, c.income);
    Store::SetInt(SaveKeys::MoneyTotal, 77);
    // Created just before the load, so it counts this case's warnings alone. No frame runs: the
    // values must be ready when Load returns.
    LogCapture log;
    Load();
    EXPECT_EQ(money->MoneyTotal(), 77) << c.name;
    EXPECT_EQ(money->DamageUpgradeLevel(), c.weaponLevel) << c.name;
    EXPECT_EQ(money->HealthUpgradeLevel(), c.armorLevel) << c.name;
    EXPECT_EQ(money->MoneyUpgradeLevel(), c.incomeLevel) << c.name;
    EXPECT_EQ(money->DamageUpgradeCost(), c.weaponCost) << c.name;
    EXPECT_EQ(money->HealthUpgradeCost(), c.armorCost) << c.name;
    EXPECT_EQ(money->MoneyUpgradeCost(), c.incomeCost) << c.name;
    EXPECT_EQ(log.Count(Log::Level::Warning), c.warnings) << c.name;
    engine.scene().Unload();
  }
}

TEST_F(MoneyManagerTest, GainsAreScaledInSinglePrecisionInTheGameGrouping) {
  struct Case {
    const char* name;
    int incomeLevel;
    float boost;  // 0: no booster
    int startTotal, bounty, total;
  };
  // Each income level adds a tenth of the bounty and the booster multiplies that result: 60 at
  // level 3 is 78, times 1.5 is 117. The product is cut, not rounded, so a float just under 117
  // pays 116. In the last two rows the sum or the gain itself leaves the int range and must be
  // clamped.
  const Case cases[] = {
      {"level 0 pays as is", 0, 0, 0, 25, 25},
      {"level 2 adds a fifth", 2, 0, 0, 25, 30},
      {"level 1 on 10", 1, 0, 0, 10, 11},
      // Computed in double these give 117 and 62.
      {"level 3 on 90 truncates below 117", 3, 0, 0, 90, 116},
      {"level 4 on 45 rounds up to 63", 4, 0, 0, 45, 63},
      {"the booster doubles a kill", 0, 2.0f, 0, 10, 20},
      // Regrouped as (boost x factor) x bounty this gives 116.
      {"the booster multiplies last", 3, 1.5f, 0, 60, 117},
      {"a zero bounty is nothing", 5, 2.0f, 40, 0, 40},
      {"a negative bounty is taken unscaled", 2, 2.0f, 40, -10, 30},
      {"the total stops at the largest int", 0, 0, INT_MAX - 10, 25, INT_MAX},
      {"a gain beyond int range stops there too", 5, 2.0f, 0, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    Store::SetInt(SaveKeys::MoneyUpgradeLevel, c.incomeLevel);
    Store::SetInt(SaveKeys::MoneyTotal, c.startTotal);
    Load();
    if (c.boost > 0) {
      money->moneyBoostModifier = c.boost;
      SetBooster(true);
    }
    Kill(c.bounty);
    EXPECT_EQ(money->MoneyTotal(), c.total) << c.name;
    EXPECT_EQ(amounts.values.back(), c.total) << c.name;
    engine.scene().Unload();
  }
}

TEST_F(MoneyManagerTest, BoosterEndsWithItsFalseEvent) {
  LoadAndStart();
  money->moneyBoostModifier = 2.0f;
  SetBooster(true);
  Kill(10);
  SetBooster(false);
  Kill(10);
  // The 0 comes from loading, the doubled 10 makes 20, and the plain 10 makes 30.
  EXPECT_EQ(amounts.values, (std::vector<int>{0, 20, 30}));
}

TEST_F(MoneyManagerTest, PickupPaysTwiceTheDamageAndNothingBeforeTheFirstDamage) {
  LoadAndStart();
  notifications->raised.clear();
  // No damage has been announced, so this pays 0, yet it still counts as a change: the total and
  // all three notifications go out again.
  EventManager::Broadcast(Events().MoneyCollectEvent);
  EXPECT_EQ(money->MoneyTotal(), 0);
  EXPECT_EQ(amounts.values, (std::vector<int>{0, 0}));
  EXPECT_EQ(notifications->raised, Three(0, 0, 0));

  // Twice 14 is 28, enough for the starting price of 25. The damage event itself raises no round,
  // so the list holds only the two pickups.
  Events().PlayerDamageChangeEvent.Damage = 14;
  EventManager::Broadcast(Events().PlayerDamageChangeEvent);
  EventManager::Broadcast(Events().MoneyCollectEvent);
  EXPECT_EQ(money->MoneyTotal(), 28);
  EXPECT_EQ(notifications->raised, Join({Three(0, 0, 0), Three(1, 1, 1)}));
}

TEST_F(MoneyManagerTest, EveryChangeRaisesAllThreeNotifications) {
  // Weapon at level 1 (30), armor at 0 (25), income at 2 (37).
  StoreLevels(1, 1, 2);
  LoadAndStart();
  notifications->raised.clear();

  Kill(20);  // 20 at income level 2 pays 24: nothing affordable yet
  EXPECT_EQ(notifications->raised, Three(0, 0, 0));
  notifications->raised.clear();
  Kill(1);  // 25: armor only
  EXPECT_EQ(notifications->raised, Three(0, 1, 0));
  notifications->raised.clear();
  ASSERT_TRUE(money->TryHealthUpgrade());
  // The payment with the old prices, then the armor's new price.
  EXPECT_EQ(notifications->raised, Join({Three(0, 0, 0), Three(0, 0, 0)}));
  notifications->raised.clear();
  EXPECT_FALSE(money->TryWeaponUpgrade());
  EXPECT_TRUE(notifications->raised.empty());
}

TEST_F(MoneyManagerTest, PurchasesPayTheFullPriceOrChangeNothing) {
  enum Which { Weapon, Armor, Income };
  struct Case {
    const char* name;
    Which which;
    int startTotal;
    bool bought;
    int total, level, nextPrice;
    std::vector<int> dps, armorEvents;
  };
  const Case cases[] = {
      {"weapon, exactly the price", Weapon, 25, true, 0, 1, 30, {1}, {}},
      {"weapon, short by one", Weapon, 24, false, 24, 0, 25, {}, {}},
      {"armor with change left", Armor, 100, true, 75, 1, 30, {}, {1}},
      {"armor, short", Armor, 0, false, 0, 0, 25, {}, {}},
      {"income tells nobody", Income, 60, true, 35, 1, 30, {}, {}},
      {"income, short", Income, 3, false, 3, 0, 25, {}, {}},
  };
  for (const Case& c : cases) {
    Store::UseMemory();
    // Spending must not be scaled: the booster is in force.
    Store::SetInt(SaveKeys::MoneyTotal, c.startTotal);
    LoadAndStart();
    money->moneyBoostModifier = 3.0f;
    SetBooster(true);
    // Drops the total sent while loading, so a purchase must show exactly one new total and a
    // refusal none. The upgrade lists are not cleared here and thus also check that loading sends
    // no upgrade event.
    amounts.values.clear();
    bool bought = false;
    int level = -1, price = -1;
    switch (c.which) {
      case Weapon:
        bought = money->TryWeaponUpgrade();
        level = money->DamageUpgradeLevel(), price = money->DamageUpgradeCost();
        break;
      case Armor:
        bought = money->TryHealthUpgrade();
        level = money->HealthUpgradeLevel(), price = money->HealthUpgradeCost();
        break;
      case Income:
        bought = money->TryMoneyUpgrade();
        level = money->MoneyUpgradeLevel(), price = money->MoneyUpgradeCost();
        break;
    }
    EXPECT_EQ(bought, c.bought) << c.name;
    EXPECT_EQ(money->MoneyTotal(), c.total) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
    EXPECT_EQ(price, c.nextPrice) << c.name;
    EXPECT_EQ(amounts.values, c.bought ? std::vector<int>{c.total} : std::vector<int>{}) << c.name;
    EXPECT_EQ(dpsUpgrades.values, c.dps) << c.name;
    EXPECT_EQ(armorUpgrades.values, c.armorEvents) << c.name;
    engine.scene().Unload();
    dpsUpgrades.values.clear();
    armorUpgrades.values.clear();
  }
}

TEST_F(MoneyManagerTest, PriceAtTheLimitIsPaidInFullNotForFree) {
  // Level 48 costs the clamped price, INT_MAX. One short is refused, and one more reaches it and
  // leaves 0. A price wrapped to a negative number would pass the first attempt.
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, 48);
  Store::SetInt(SaveKeys::MoneyTotal, INT_MAX - 1);
  LoadAndStart();
  EXPECT_FALSE(money->TryWeaponUpgrade());
  Kill(1);
  ASSERT_TRUE(money->TryWeaponUpgrade());
  EXPECT_EQ(money->MoneyTotal(), 0);
  EXPECT_EQ(money->DamageUpgradeCost(), INT_MAX);
}

TEST_F(MoneyManagerTest, CheckpointStoresLevelsAndMoney) {
  StoreLevels(2, 3, 1);
  Store::SetInt(SaveKeys::MoneyTotal, 40);
  LoadAndStart();
  Kill(100);  // 110 at income level 1
  ASSERT_TRUE(money->TryWeaponUpgrade());  // level 2 costs 37
  // Emptied after the purchase, so what is read below was written by the checkpoint, and the
  // default of -1 exposes a missing key. Maximum health is armor level 2 plus one.
  Store::DeleteAll();
  CrossCheckpoint();
  EXPECT_EQ(Store::GetInt(SaveKeys::MaxHealth, -1), 3);
  EXPECT_EQ(Store::GetInt(SaveKeys::WeaponUpgradeLevel, -1), 3);
  EXPECT_EQ(Store::GetInt(SaveKeys::MoneyUpgradeLevel, -1), 1);
  EXPECT_EQ(Store::GetInt(SaveKeys::MoneyTotal, -1), 40 + 110 - 37);
}

TEST_F(MoneyManagerTest, MoneyAndLevelsArePublishedFromCreationOnAsTheyChange) {
  StoreLevels(1, 3, 2);
  Store::SetInt(SaveKeys::MoneyTotal, 100);
  Load();
  // A reference to the live state, so it is not fetched again after a change. The total runs 100 +
  // 12 = 112, then pays 30, 37 and 37, leaving 82, 45 and 8.
  const RunState& run = VarSaver::Run();
  EXPECT_EQ(run.economy, money->gameObject().Id());
  EXPECT_EQ(run.money, 100);
  EXPECT_EQ(run.damageLevel, 1);
  EXPECT_EQ(run.armorLevel, 2) << "one below the stored maximum health";
  EXPECT_EQ(run.incomeLevel, 2);

  Kill(10);
  EXPECT_EQ(run.money, 112);
  ASSERT_TRUE(money->TryWeaponUpgrade());
  EXPECT_EQ(run.money, 82);
  EXPECT_EQ(run.damageLevel, 2);
  ASSERT_TRUE(money->TryHealthUpgrade());
  EXPECT_EQ(run.armorLevel, 3);
  ASSERT_TRUE(money->TryMoneyUpgrade());
  EXPECT_EQ(run.incomeLevel, 3);
  EXPECT_EQ(run.money, 8);
  ASSERT_FALSE(money->TryWeaponUpgrade());
  EXPECT_EQ(run.damageLevel, 2);
  EXPECT_EQ(run.money, 8);

  // Copied by value, because run.economy changes under the reference on the reload.
  const ObjectId first = run.economy;
  engine.scene().Unload();
  Load();
  EXPECT_NE(run.economy, first) << "a reload is a new owner";
  EXPECT_EQ(run.economy, money->gameObject().Id());
  EXPECT_EQ(run.money, 100) << "nothing was stored at a checkpoint";
}

TEST_F(MoneyManagerTest, WorksWithNobodyListening) {
  // Leaves out both components that subscribe to the manager's notifications, so raising them
  // without a subscriber has to work.
  Load({.overlay = false, .recorder = false});
  Step();
  Kill(30);
  EXPECT_TRUE(money->TryHealthUpgrade());
  EXPECT_EQ(money->MoneyTotal(), 5);
}

TEST_F(MoneyManagerTest, TeardownUnsubscribes) {
  LoadAndStart();
  engine.scene().Unload();
  // Cleared after the unload, so only the two broadcasts below could add a total or write a key.
  amounts.values.clear();
  Kill(10);
  CrossCheckpoint();
  EXPECT_TRUE(amounts.values.empty());
  EXPECT_FALSE(Store::HasKey(SaveKeys::MoneyTotal));
}

}  // namespace
}  // namespace lf::test
