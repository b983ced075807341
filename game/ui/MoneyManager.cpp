#include "game/ui/MoneyManager.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

// The store is a file a player can edit; a negative income level would turn every gain into
// a loss, and a negative level would price below the first one.
int ReadLevel(const char* key, int defaultValue, int offset) {
  const int level = AddSaturated(Store::GetInt(key, defaultValue), offset);
  if (level >= 0) return level;
  Log::Warning("MoneyManager: stored \"%s\" gives level %d, below 0; using 0", key, level);
  return 0;
}

}  // namespace

void MoneyManager::VisitFields(FieldVisitor& v) { Field(v, "moneyBoostModifier", moneyBoostModifier); }

void MoneyManager::Awake() {
  Own(EventManager::AddListener<PlayerDamageChangeEvent, &MoneyManager::OnPlayerDamageChange>(this));
  Own(EventManager::AddListener<MoneyCollectEvent, &MoneyManager::OnPlayerMoneyCollect>(this));
  Own(EventManager::AddListener<EnemyKilledEvent, &MoneyManager::OnEnemyKilled>(this));
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &MoneyManager::OnCheckpointCrossed>(this));
  Own(EventManager::AddListener<BoosterMoneyCollectEvent, &MoneyManager::OnMoneyBoosterCollect>(this));
  LoadProgress();
}

void MoneyManager::Start() { BroadcastAmountChangeEvent(); }

void MoneyManager::LoadProgress() {
  _moneyTotal = Store::GetInt(SaveKeys::MoneyTotal, 0);
  _damageUpgradeLevel = ReadLevel(SaveKeys::WeaponUpgradeLevel, 0, 0);
  // The store holds the maximum health, one above the armor level.
  _healthUpgradeLevel = ReadLevel(SaveKeys::MaxHealth, 1, -1);
  _moneyUpgradeLevel = ReadLevel(SaveKeys::MoneyUpgradeLevel, 0, 0);
  Reprice(_damageUpgradeLevel, _damageUpgradeCost);
  Reprice(_healthUpgradeLevel, _healthUpgradeCost);
  Reprice(_moneyUpgradeLevel, _moneyUpgradeCost);
  PublishRunState();
}

// In single precision on purpose: the price table players know comes from it.
int MoneyManager::UpgradeCost(int level) {
  float p = std::pow(1.5f, static_cast<float>(level));
  p = p * 10.0f;
  return AddSaturated(TruncateSaturated(p), 15);
}

bool MoneyManager::TryWeaponUpgrade() {
  return TryUpgrade(_damageUpgradeLevel, _damageUpgradeCost, &MoneyManager::BroadcastDpsUpgradeEvent);
}

bool MoneyManager::TryHealthUpgrade() {
  return TryUpgrade(_healthUpgradeLevel, _healthUpgradeCost, &MoneyManager::BroadcastHealthUpgradeEvent);
}

// Income acts here alone, so nobody is told.
bool MoneyManager::TryMoneyUpgrade() { return TryUpgrade(_moneyUpgradeLevel, _moneyUpgradeCost, nullptr); }

bool MoneyManager::TryUpgrade(int& level, int& cost, void (MoneyManager::*announce)()) {
  if (_moneyTotal < cost) return false;
  ChangeMoneyAmount(-cost);
  level = AddSaturated(level, 1);
  Reprice(level, cost);
  PublishRunState();
  if (announce) (this->*announce)();
  return true;
}

void MoneyManager::OnPlayerDamageChange(PlayerDamageChangeEvent& obj) { _playerDamage = obj.Damage; }

// A pickup is worth two seconds of the gun's damage.
void MoneyManager::OnPlayerMoneyCollect(MoneyCollectEvent&) { ChangeMoneyAmount(MultiplySaturated(_playerDamage, 2)); }

void MoneyManager::OnEnemyKilled(EnemyKilledEvent& obj) { ChangeMoneyAmount(obj.Cost); }

// The checkpoint saves the store after its broadcast.
void MoneyManager::OnCheckpointCrossed(PlayerCheckpointCrossEvent&) {
  Store::SetInt(SaveKeys::MaxHealth, AddSaturated(_healthUpgradeLevel, 1));
  Store::SetInt(SaveKeys::WeaponUpgradeLevel, _damageUpgradeLevel);
  Store::SetInt(SaveKeys::MoneyUpgradeLevel, _moneyUpgradeLevel);
  Store::SetInt(SaveKeys::MoneyTotal, _moneyTotal);
}

void MoneyManager::OnMoneyBoosterCollect(BoosterMoneyCollectEvent& obj) {
  _moneyModifier = obj.Toggle ? moneyBoostModifier : 1.0f;
}

// Single precision in exactly this grouping: players' totals depend on its roundings.
void MoneyManager::ChangeMoneyAmount(int diff) {
  if (diff > 0) {
    const float incomeFactor = static_cast<float>(_moneyUpgradeLevel) * 0.1f + 1.0f;
    diff = TruncateSaturated(_moneyModifier * (incomeFactor * static_cast<float>(diff)));
  }
  _moneyTotal = AddSaturated(_moneyTotal, diff);
  PublishRunState();
  BroadcastAmountChangeEvent();
  RaiseEnoughMoney();
}

void MoneyManager::Reprice(int level, int& cost) {
  cost = UpgradeCost(level);
  RaiseEnoughMoney();
}

// All three every time, whichever value changed, so a listener never has to work out which.
void MoneyManager::RaiseEnoughMoney() {
  WeaponEnoughMoney.Raise(_moneyTotal >= _damageUpgradeCost);
  ArmorEnoughMoney.Raise(_moneyTotal >= _healthUpgradeCost);
  MoneyEnoughMoney.Raise(_moneyTotal >= _moneyUpgradeCost);
}

void MoneyManager::PublishRunState() const {
  RunState& run = VarSaver::Run();
  run.economy = gameObject().Id();
  run.money = _moneyTotal;
  run.damageLevel = _damageUpgradeLevel;
  run.armorLevel = _healthUpgradeLevel;
  run.incomeLevel = _moneyUpgradeLevel;
}

void MoneyManager::BroadcastAmountChangeEvent() {
  auto& evt = GameEventsHandler::Get().MoneyAmountChangeEvent;
  evt.Amount = _moneyTotal;
  EventManager::Broadcast(evt);
}

void MoneyManager::BroadcastDpsUpgradeEvent() {
  auto& evt = GameEventsHandler::Get().PlayerDPSUpgradeEvent;
  evt.Level = _damageUpgradeLevel;
  EventManager::Broadcast(evt);
}

void MoneyManager::BroadcastHealthUpgradeEvent() {
  auto& evt = GameEventsHandler::Get().PlayerArmorUpgradeEvent;
  evt.Level = _healthUpgradeLevel;
  EventManager::Broadcast(evt);
}

}  // namespace lf
