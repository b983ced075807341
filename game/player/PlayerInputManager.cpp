#include "game/player/PlayerInputManager.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace lf {

void PlayerInputManager::Awake() { _mainCamera = Camera::Main(&scene()); }

void PlayerInputManager::Update() {
  const Pointer& pointer = Input::Primary();
  if (!pointer.WentDown() && !pointer.IsHeld()) return;
  Camera* camera = MainCamera();
  if (!camera) return;
  float x = ViewportX(*camera);
  if (pointer.WentDown()) _oldTouchViewportX = x;
  if (pointer.IsHeld()) _newTouchViewportX = x;
}

float PlayerInputManager::GetTouchDelta() {
  float delta = _newTouchViewportX - _oldTouchViewportX;
  _oldTouchViewportX = _newTouchViewportX;
  return delta;
}

// The camera may come later in the scene than the player, so it is not enabled yet at Awake.
Camera* PlayerInputManager::MainCamera() {
  if (!_mainCamera) _mainCamera = Camera::Main(&scene());
  if (!_mainCamera && !_missingCameraLogged) {
    _missingCameraLogged = true;
    Log::Warning("PlayerInputManager: \"%s\" finds no enabled main camera; drags are ignored",
                 gameObject().Path().c_str());
  }
  return _mainCamera.Get();
}

float PlayerInputManager::ViewportX(const Camera& camera) const {
  return camera.ScreenToViewportPoint(Input::Primary().Position()).x;
}

}  // namespace lf
