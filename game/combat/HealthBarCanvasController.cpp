/*
 * Copies the main camera's facing onto a health label's holder each frame.
 */
#include "game/combat/HealthBarCanvasController.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace lf {

void HealthBarCanvasController::Awake() { FindMainCamera(); }

void HealthBarCanvasController::FindMainCamera() {
  if (Camera* camera = Camera::Main(&scene())) _mainCameraTransform = &camera->gameObject();
}

void HealthBarCanvasController::Update() {
  // The search repeats while no camera is held; until one is found the label keeps its rotation.
  if (!_mainCameraTransform) FindMainCamera();
  if (GameObject* camera = _mainCameraTransform.Get())
    transform().SetRotation(LookRotation(camera->transform().Forward()));
}

}  // namespace lf
