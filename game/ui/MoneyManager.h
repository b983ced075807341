#pragma once
// MoneyManager: the player's money and the three upgrades it buys (weapon damage, armor,
// income). Kills and money pickups pay, scaled by the income level and the money booster;
// each upgrade's price grows by half with each level. After every change of money or price it
// tells its listeners (the overlay) whether each upgrade is affordable. Money and levels reach
// the store only at checkpoints, so whatever happened after the last one is lost with the run.
// Prices and the total stop at the largest int instead of wrapping round to negative (a
// negative price would make every upgrade free). Money and levels are published in the run
// state (VarSaver::Run()) as they change.
//
//   Awake      subscribes, then reads money and levels back (levels below 0 as 0) and prices
//              them, which raises the notifications: their listeners must be added before.
//   Start      announces the money total.
#include "engine/scene/Component.h"
#include "engine/scene/Notification.h"

namespace lf {

class PlayerDamageChangeEvent;
class MoneyCollectEvent;
class EnemyKilledEvent;
class PlayerCheckpointCrossEvent;
class BoosterMoneyCollectEvent;

class MoneyManager : public Component {
  LF_COMPONENT(MoneyManager)
 public:
  // Income factor while the money booster runs.
  float moneyBoostModifier = 2.0f;

  // Raised after every change with whether the money total covers that upgrade's price.
  Notification<bool> WeaponEnoughMoney;
  Notification<bool> ArmorEnoughMoney;
  Notification<bool> MoneyEnoughMoney;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;

  // True when the upgrade was paid for; without the money nothing changes.
  bool TryWeaponUpgrade();
  bool TryHealthUpgrade();
  bool TryMoneyUpgrade();

  void OnPlayerDamageChange(PlayerDamageChangeEvent& obj);
  void OnPlayerMoneyCollect(MoneyCollectEvent& obj);
  void OnEnemyKilled(EnemyKilledEvent& obj);
  void OnCheckpointCrossed(PlayerCheckpointCrossEvent& obj);
  void OnMoneyBoosterCollect(BoosterMoneyCollectEvent& obj);

  int MoneyTotal() const { return _moneyTotal; }
  int DamageUpgradeCost() const { return _damageUpgradeCost; }
  int HealthUpgradeCost() const { return _healthUpgradeCost; }
  int MoneyUpgradeCost() const { return _moneyUpgradeCost; }
  int DamageUpgradeLevel() const { return _damageUpgradeLevel; }
  int HealthUpgradeLevel() const { return _healthUpgradeLevel; }
  int MoneyUpgradeLevel() const { return _moneyUpgradeLevel; }

  // The price of the next level after `level`.
  static int UpgradeCost(int level);

 private:
  void LoadProgress();
  // Gains (diff above 0) are scaled by the income factors; spending never is.
  void ChangeMoneyAmount(int diff);
  // Pays for one more `level` and prices the next; `announce` tells who the level acts on.
  bool TryUpgrade(int& level, int& cost, void (MoneyManager::*announce)());
  void Reprice(int level, int& cost);
  void PublishRunState() const;
  void RaiseEnoughMoney();
  void BroadcastAmountChangeEvent();
  void BroadcastDpsUpgradeEvent();
  void BroadcastHealthUpgradeEvent();

  int _playerDamage = 0;
  int _moneyTotal = 0;
  int _damageUpgradeLevel = 0;
  int _healthUpgradeLevel = 0;
  int _moneyUpgradeLevel = 0;
  int _damageUpgradeCost = 0;
  int _healthUpgradeCost = 0;
  int _moneyUpgradeCost = 0;
  float _moneyModifier = 1.0f;
};

}  // namespace lf
