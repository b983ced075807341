/*
 * The event handler just stores the target and Update does the placing, so the aim point follows a
 * target that moves between two events.
 */
#include "game/player/AimController.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameEvents.h"

namespace lf {

void AimController::Awake() { _subscriptions.Add<PlayerTargetChangeEvent, &AimController::OnPlayerTargetChange>(this); }

void AimController::OnDestroy() { _subscriptions.RemoveAll(); }

void AimController::Update() {
  GameObject* point = aimPoint.Get();
  if (!point) return;  // required by the field check
  GameObject* target = _currentTarget.Get();
  // An empty reference and a destroyed target both give null here and lead to the rest point.
  point->transform().SetPosition(target ? target->transform().Position() : kRestPoint);
}

void AimController::OnPlayerTargetChange(PlayerTargetChangeEvent& obj) { _currentTarget = obj.Target; }

}  // namespace lf
