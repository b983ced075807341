#pragma once
// PlayerAnimationController: sets the run of the character in view from the gun it holds
// (pistol, rifle or machine-gun run). Only the shown model's animator is set; the other one
// catches up when its model is shown, and the weapon type is kept across model switches.
//
//   Awake      subscribes; starts on the animator of the stored choice (the guy unless
//              "Gen" says 0), so a weapon type heard before any model announcement lands there.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/WeaponType.h"

namespace lf {

class PlayerWeaponChangeEvent;
class PlayerModelChangeEvent;

class PlayerAnimationController : public Component {
  LF_COMPONENT(PlayerAnimationController)
 public:
  Ref<Animator> femAnimator;
  Ref<Animator> malAnimator;

  // Ids of the animators' bool parameters, made from their names once.
  int PistolRun = Animator::StringToHash("Pistol Run");
  int RifleRun = Animator::StringToHash("Rifle Run");
  int MGRun = Animator::StringToHash("MG Run");

  void VisitFields(FieldVisitor& v) override {
    Field(v, "femAnimator", femAnimator);
    Field(v, "malAnimator", malAnimator);
  }

  void Awake() override;

  void OnWeaponChanged(PlayerWeaponChangeEvent& obj);
  void OnModelChanged(PlayerModelChangeEvent& obj);
  void ChangeAnimationType(WeaponType type);

  Animator* CurrentAnimator() const { return _animator.Get(); }

 private:
  Ref<Animator> _animator;
  WeaponType _weaponType = WeaponType::OneHanded;
};

}  // namespace lf
