#include "game/player/WeaponUpgradeManager.h"

#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

// Damage 1 to 4 at one shot a second, then groups of four: within a group the cooldown
// shortens, each new group adds one damage and lengthens it again, so DPS never falls.
std::array<ShootingSettings, WeaponUpgradeManager::kTableSize> WeaponTable() {
  return {{
      {1, 1.0f},   {2, 1.0f},   {3, 1.0f},   {4, 1.0f},
      {1, 0.2f},   {1, 0.167f}, {1, 0.143f}, {1, 0.125f},
      {2, 0.222f}, {2, 0.2f},   {2, 0.166f}, {2, 0.143f},
      {3, 0.187f}, {3, 0.167f}, {3, 0.15f},  {3, 0.136f},
      {4, 0.166f}, {4, 0.154f}, {4, 0.143f}, {4, 0.133f},
      {5, 0.147f}, {5, 0.132f}, {5, 0.117f}, {5, 0.1f},
  }};
}

}  // namespace

WeaponUpgradeManager::WeaponUpgradeManager() : _shootingSettings(WeaponTable()), _currentSettings(_shootingSettings[0]) {}

void WeaponUpgradeManager::Awake() {
  Own(EventManager::AddListener<PlayerDPSUpgradeEvent, &WeaponUpgradeManager::OnPlayerDPSUpgrade>(this));
  Own(EventManager::AddListener<BoosterWeaponCollectEvent, &WeaponUpgradeManager::OnWeaponBoostCollect>(this));
  Own(EventManager::AddListener<PlayerModelChangeEvent, &WeaponUpgradeManager::OnModelChangeEvent>(this));
  _upgradeLevel = Store::GetInt(SaveKeys::WeaponUpgradeLevel, 0);
  // The store is a file a player can edit; below 0 would index before the table.
  if (_upgradeLevel < 0) {
    Log::Warning("WeaponUpgradeManager: stored \"%s\" is %d, below 0; level 0 is used", SaveKeys::WeaponUpgradeLevel,
                 _upgradeLevel);
    _upgradeLevel = 0;
  }
  UpdateShootingSettings();
}

void WeaponUpgradeManager::Start() { BroadcastDamageChangeEvent(); }

void WeaponUpgradeManager::OnPlayerDPSUpgrade(PlayerDPSUpgradeEvent& obj) {
  _upgradeLevel = obj.Level;
  UpdateShootingSettings();
  BroadcastDamageChangeEvent();
}

void WeaponUpgradeManager::OnWeaponBoostCollect(BoosterWeaponCollectEvent& obj) {
  // A second booster while one runs sets the same bonus again: boosters do not stack.
  _levelModifier = obj.Toggle ? levelBoostModifier : 0;
  UpdateShootingSettings();
  BroadcastDamageChangeEvent();
}

void WeaponUpgradeManager::OnModelChangeEvent(PlayerModelChangeEvent&) { BroadcastDamageChangeEvent(); }

int WeaponUpgradeManager::EffectiveLevel() const { return AddSaturated(_upgradeLevel, _levelModifier); }

void WeaponUpgradeManager::UpdateShootingSettings() {
  const int level = EffectiveLevel();
  if (level < kTableSize)
    _currentSettings = _shootingSettings[ClampIndex(level, _shootingSettings.size())];
  else
    _currentSettings = ShootingSettings(level - (kTableSize - 6), 0.1f);
}

void WeaponUpgradeManager::BroadcastDamageChangeEvent() {
  auto& evt = GameEventsHandler::Get().PlayerDamageChangeEvent;
  evt.Damage = _currentSettings.GetDPS();
  evt.UpgradeLevel = EffectiveLevel();
  VarSaver::Run().gunDamage = evt.Damage;
  EventManager::Broadcast(evt);
}

}  // namespace lf
