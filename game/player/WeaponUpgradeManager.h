#pragma once
// WeaponUpgradeManager: the weapon level table and the level in force, which is the bought
// damage upgrade plus levelBoostModifier while the weapon booster runs. Levels past the table
// are made on the fly, each 10 DPS above the last. Every change is announced with the DPS and
// the effective level (PlayerDamageChangeEvent); the DPS is published in the run state too
// (VarSaver::Run()).
//
//   Awake      subscribes to PlayerDPSUpgradeEvent, BoosterWeaponCollectEvent and
//              PlayerModelChangeEvent; reads the bought level from the store.
//   Start      announces the level in force.
//
// It never writes the level back; the money manager saves it.
#include <array>

#include "engine/scene/Component.h"
#include "game/player/ShootingSettings.h"

namespace lf {

class BoosterWeaponCollectEvent;
class PlayerDPSUpgradeEvent;
class PlayerModelChangeEvent;

class WeaponUpgradeManager : public Component {
  LF_COMPONENT(WeaponUpgradeManager)
 public:
  static constexpr int kTableSize = 24;

  int levelBoostModifier = 5;  // table levels added while the weapon booster runs

  void VisitFields(FieldVisitor& v) override { Field(v, "levelBoostModifier", levelBoostModifier); }

  WeaponUpgradeManager();

  const ShootingSettings& CurrentSettings() const { return _currentSettings; }
  // Bought level plus booster bonus, stopping at the largest int; may lie past the table.
  int EffectiveLevel() const;

  void Awake() override;
  void Start() override;

  void OnPlayerDPSUpgrade(PlayerDPSUpgradeEvent& obj);
  void OnWeaponBoostCollect(BoosterWeaponCollectEvent& obj);
  // A model enabled (or swapped) hears the level in force again; nothing changes.
  void OnModelChangeEvent(PlayerModelChangeEvent& obj);

 private:
  void UpdateShootingSettings();
  void BroadcastDamageChangeEvent();

  const std::array<ShootingSettings, kTableSize> _shootingSettings;
  int _upgradeLevel = 0;
  ShootingSettings _currentSettings;
  int _levelModifier = 0;
};

}  // namespace lf
