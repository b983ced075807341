/*
 * Keeps the last target announced by PlayerTargetChangeEvent and, each frame, puts the aim point
 * on it, or at the rest point when the reference yields nothing.
 */
#include "game/player/AimController.h"

#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

namespace lf {

void AimController::Awake() {
  Own(EventManager::AddListener<PlayerTargetChangeEvent, &AimController::OnPlayerTargetChange>(this));
}

void AimController::Update() {
  GameObject* point = aimPoint.Get();
  if (!point) return;  // required by the field check
  GameObject* target = _currentTarget.Get();
  point->transform().SetPosition(target ? target->transform().Position() : kRestPoint);
}

// An empty target is stored as well, which sends the aim point back to kRestPoint on the next
// Update.
void AimController::OnPlayerTargetChange(PlayerTargetChangeEvent& obj) { _currentTarget = obj.Target; }

}  // namespace lf
