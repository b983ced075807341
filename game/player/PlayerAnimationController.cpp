/*
 * Translates the weapon type into the run flags of one animator. The weapon and model events may
 * come in either order: each handler stores its own half, the type or the animator, and applies it
 * together with the last known other half.
 */
#include "game/player/PlayerAnimationController.h"

#include <iterator>

#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"

namespace lf {
namespace {

struct RunParameters {
  bool pistol, rifle, machineGun;
};

// One row per weapon type, in the order of WeaponType.
constexpr RunParameters kRuns[] = {
    {true, false, false},  // OneHanded
    {false, true, false},  // TwoHanded
    {false, false, true},  // MachineGun
};

}  // namespace

void PlayerAnimationController::Awake() {
  Own(EventManager::AddListener<PlayerWeaponChangeEvent, &PlayerAnimationController::OnWeaponChanged>(this));
  Own(EventManager::AddListener<PlayerModelChangeEvent, &PlayerAnimationController::OnModelChanged>(this));
  _animator = Store::GetInt(SaveKeys::Gen, 1) == 1 ? malAnimator : femAnimator;
}

void PlayerAnimationController::OnWeaponChanged(PlayerWeaponChangeEvent& obj) {
  ChangeAnimationType(obj.WeaponType);
  // Kept even when there was no animator to write to, so the next model change can still apply it.
  _weaponType = obj.WeaponType;
}

void PlayerAnimationController::OnModelChanged(PlayerModelChangeEvent& obj) {
  _animator = obj.Bin ? malAnimator : femAnimator;
  ChangeAnimationType(_weaponType);
}

void PlayerAnimationController::ChangeAnimationType(WeaponType type) {
  auto row = static_cast<int>(type);
  // A type without a row in kRuns leaves the flags as they were instead of reading outside the
  // table.
  if (row < 0 || row >= static_cast<int>(std::size(kRuns))) return;
  Animator* animator = _animator.Get();
  if (!animator) return;
  const RunParameters& run = kRuns[row];
  // All three flags are written each time, so the previous run is switched off by the same call
  // that switches on the new one.
  animator->SetBool(PistolRun, run.pistol);
  animator->SetBool(RifleRun, run.rifle);
  animator->SetBool(MGRun, run.machineGun);
}

}  // namespace lf
