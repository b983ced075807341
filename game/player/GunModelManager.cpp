/*
 * Picks the gun model for a weapon level and swaps models when the level changes. Awake and the
 * damage event both go through ChangeModel, which reduces the level to a key of _gunDictionary,
 * hides the old model and passes the new one to Show. _lastLevel keeps that key, not the level
 * asked for, so the shown gun can be looked up again.
 */
#include "game/player/GunModelManager.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/player/BulletShooter.h"

namespace lf {

void GunModelManager::Awake() {
  _bulletShooter = gameObject().GetComponent<BulletShooter>();
  // The content rule keeps both lists the same length and the levels distinct.
  for (size_t i = 0; i < guns.size() && i < upgradeLevels.size(); ++i)
    if (!GunAt(upgradeLevels[i])) _gunDictionary.emplace_back(upgradeLevels[i], guns[i]);
  Own(EventManager::AddListener<PlayerDamageChangeEvent, &GunModelManager::OnPlayerDamageChange>(this));
  // Has to come last: ChangeModel searches the filled dictionary, and Show needs _bulletShooter to
  // hand over the muzzle.
  ChangeModel(Store::GetInt(SaveKeys::WeaponUpgradeLevel, 0));
}

void GunModelManager::OnPlayerDamageChange(PlayerDamageChangeEvent& obj) { ChangeModel(obj.UpgradeLevel); }

void GunModelManager::ChangeModel(int level) {
  if (level == _lastLevel || upgradeLevels.empty()) return;
  // With keys 0, 3 and 6, level 9 becomes 6, level 4 becomes 3, and level 3 stays as it is.
  int top = upgradeLevels.back();
  if (top < level)
    level = top;
  else if (!GunAt(level))
    level = NearestKeyBelow(level);
  WeaponModelController* gun = GunAt(level);
  if (!gun) {
    Log::Error("GunModelManager: '%s': no gun for weapon level %d", gameObject().Path().c_str(), level);
    return;
  }
  // Hiding comes before Show, so when the level maps to the gun already in view, that gun goes off
  // and on again and ends up visible.
  if (_lastLevel != -1)
    if (WeaponModelController* shown = GunAt(_lastLevel)) shown->gameObject().SetActive(false);
  _lastLevel = level;
  _currentModel = gun;
  Show(*gun);
}

int GunModelManager::NearestKeyBelow(int level) {
  // Relies on ascending keys: the first key above the level ends the search, and the one before it
  // is the answer.
  for (size_t i = 0; i + 1 < _gunDictionary.size(); ++i)
    if (_gunDictionary[i + 1].first > level) return _gunDictionary[i].first;
  return level;
}

WeaponModelController* GunModelManager::GunAt(int key) const {
  for (const auto& [level, gun] : _gunDictionary)
    if (level == key) return gun.Get();
  return nullptr;
}

void GunModelManager::Show(WeaponModelController& gun) {
  gun.gameObject().SetActive(true);
  if (_bulletShooter) _bulletShooter->SetMuzzleTransform(gun.GetMuzzleTransform());
  // Once per change: the hands hold on to the goals, which move with the character.
  _leftHandTarget = gun.GetLeftHandTarget();
  if (GameObject* grip = _leftHandTarget.Get())
    for (const ObjectRef& goal : leftHandIKTransforms)
      if (GameObject* o = goal.Get()) o->transform().SetPosition(grip->transform().Position());
  auto& evt = GameEventsHandler::Get().PlayerWeaponChangeEvent;
  evt.WeaponType = gun.GetWeaponType();
  EventManager::Broadcast(evt);
}

}  // namespace lf
