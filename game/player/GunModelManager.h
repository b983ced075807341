#pragma once
// GunModelManager: shows the gun model of the weapon level in force, the one whose level in
// upgradeLevels is the largest not above it, and wires it up: the gun's bullets leave from the
// model's muzzle, the left-hand goals move onto its grip, and its weapon type is announced.
// A request that maps to the gun already shown is a no-op only when the level equals that
// gun's own key; any other level repeats the showing and the announcement.
//
//   Awake      finds the BulletShooter beside it, maps levels to guns, subscribes, and shows
//              the gun of the stored (bought) weapon level.
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/player/WeaponModelController.h"

namespace lf {

class BulletShooter;
class PlayerDamageChangeEvent;

class GunModelManager : public Component {
  LF_COMPONENT(GunModelManager)
 public:
  std::vector<Ref<WeaponModelController>> guns;
  // The weapon level from which the gun at the same index is used: ascending from 0.
  std::vector<int> upgradeLevels;
  std::vector<ObjectRef> leftHandIKTransforms;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "guns", guns);
    Field(v, "upgradeLevels", upgradeLevels);
    Field(v, "leftHandIKTransforms", leftHandIKTransforms);
  }

  void Awake() override;

  void OnPlayerDamageChange(PlayerDamageChangeEvent& obj);
  void ChangeModel(int level);

  WeaponModelController* CurrentModel() const { return _currentModel.Get(); }
  // The key of the gun shown; -1 before the first.
  int LastLevel() const { return _lastLevel; }

 private:
  // A level the map lacks: the largest key below it, or the first key for a level below all.
  int NearestKeyBelow(int level);
  WeaponModelController* GunAt(int key) const;
  void Show(WeaponModelController& gun);

  // Keys in the order they were added, which is the order of upgradeLevels.
  std::vector<std::pair<int, Ref<WeaponModelController>>> _gunDictionary;
  Ref<WeaponModelController> _currentModel;
  int _lastLevel = -1;
  BulletShooter* _bulletShooter = nullptr;
  ObjectRef _leftHandTarget;
};

}  // namespace lf
