/*
 * Accumulates travel in Update and empties it in GetTouchDelta. A drag is the gap between an old
 * and a new viewport x, with key travel kept apart in the same units, so reading closes the gap
 * and zeroes the keys.
 */
#include "game/player/PlayerInputManager.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/PlayerSettings.h"

namespace lf {

void PlayerInputManager::Awake() { _mainCamera = Camera::Main(&scene()); }

void PlayerInputManager::Update() {
  const Keyboard& keys = Input::Keys();
  // Right and D together still count once, and opposite directions cancel to 0.
  int direction = (keys.IsHeld(Key::Right) || keys.IsHeld(Key::D) ? 1 : 0) -
                  (keys.IsHeld(Key::Left) || keys.IsHeld(Key::A) ? 1 : 0);
  // Added before the pointer checks, so keys work without a touch or a camera.
  _keyTravel += static_cast<float>(direction) * keyViewportPerSecond * Time::DeltaTime();
  const Pointer& pointer = Input::Primary();
  if (!pointer.WentDown() && !pointer.IsHeld()) return;
  Camera* camera = MainCamera();
  if (!camera) return;
  float x = ViewportX(*camera);
  // Without this, the jump from the last release point to the new press would count as a drag.
  if (pointer.WentDown()) _oldTouchViewportX = x;
  if (pointer.IsHeld()) _newTouchViewportX = x;
}

float PlayerInputManager::GetTouchDelta() {
  // From 0.40 to 0.45 with 0.02 of key travel gives 0.07 before sensitivity.
  float delta = _newTouchViewportX - _oldTouchViewportX + _keyTravel;
  _oldTouchViewportX = _newTouchViewportX;
  _keyTravel = 0.0f;
  return delta * PlayerSettings::DragSensitivity();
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
