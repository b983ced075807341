#include "game/player/PlayerMover.h"

#include <cmath>

#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/player/PlayerInputManager.h"

namespace lf {

void PlayerMover::Awake() {
  _cc = gameObject().GetComponent<CharacterController>();
  _inputManager = gameObject().GetComponent<PlayerInputManager>();
  Own(EventManager::AddListener<GameOverEvent, &PlayerMover::OnGameOver>(this));
}

void PlayerMover::Update() {
  // Both partners are required by the content rule.
  if (!_isActive || !_cc || !_inputManager) return;
  _newX = strafeSpeed * _inputManager->GetTouchDelta();
  // Dropped, not shortened: the character may stop short of the border by one step.
  if (std::fabs(transform().Position().x + _newX) > movementBorder) _newX = 0.0f;
  _cc->Move(Vec3(_newX, -gravityForce * Time::DeltaTime(), 0.0f));
}

void PlayerMover::OnGameOver(GameOverEvent&) { _isActive = false; }

}  // namespace lf
