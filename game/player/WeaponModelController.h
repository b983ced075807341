#pragma once
// WeaponModelController: describes one gun model the character can hold: where its bullets
// leave, where the left hand grips it, and which run it calls for. No lifecycle hooks.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/WeaponType.h"

namespace lf {

class WeaponModelController : public Component {
  LF_COMPONENT(WeaponModelController)
 public:
  ObjectRef muzzleTransform;
  ObjectRef leftHandTarget;
  WeaponType type = WeaponType::OneHanded;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "muzzleTransform", muzzleTransform);
    Field(v, "leftHandTarget", leftHandTarget);
    Field(v, "type", type);
  }

  GameObject* GetMuzzleTransform() const { return muzzleTransform.Get(); }
  GameObject* GetLeftHandTarget() const { return leftHandTarget.Get(); }
  WeaponType GetWeaponType() const { return type; }
};

}  // namespace lf
