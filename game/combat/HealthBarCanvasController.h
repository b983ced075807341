#pragma once
// HealthBarCanvasController: keeps its object (the holder of a health label) turned the way the
// main camera looks, so the label stays parallel to the screen.
//
//   Awake   keeps the main camera's object (found again later if there was none yet: the
//           camera may come after the label in the scene's creation order).
//   Update  sets its object's forward axis to the camera's.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class HealthBarCanvasController : public Component {
  LF_COMPONENT(HealthBarCanvasController)
 public:
  void Awake() override;
  void Update() override;

 private:
  void FindMainCamera();

  ObjectRef _mainCameraTransform;
};

}  // namespace lf
