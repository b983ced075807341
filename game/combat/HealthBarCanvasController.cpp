/*
 * Turns the label with the camera and switches its Canvas by world z, once per frame.
 */
#include "game/combat/HealthBarCanvasController.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace lf {

void HealthBarCanvasController::VisitFields(FieldVisitor& v) { Field(v, "hideBehindZ", hideBehindZ); }

void HealthBarCanvasController::Awake() {
  FindMainCamera();
  _canvas = gameObject().GetComponent<Canvas>();
}

void HealthBarCanvasController::FindMainCamera() {
  if (Camera* camera = Camera::Main(&scene())) _mainCameraTransform = &camera->gameObject();
}

void HealthBarCanvasController::Update() {
  // Until a main camera turns up the rotation is left alone, while the z test below still runs.
  if (!_mainCameraTransform) FindMainCamera();
  if (GameObject* camera = _mainCameraTransform.Get())
    transform().SetRotation(LookRotation(camera->transform().Forward()));
  if (Canvas* canvas = _canvas.Get()) {
    // The limit itself counts as shown: with hideBehindZ 2, z 2 shows and z 1.9 hides.
    bool shown = transform().Position().z >= hideBehindZ;
    if (canvas->Enabled() != shown) canvas->SetEnabled(shown);
  }
}

}  // namespace lf
