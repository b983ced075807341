#pragma once
// HealthBarCanvasController: keeps its object (the holder of a health label) turned the way the
// main camera looks, so the label stays parallel to the screen, and hides the label (its Canvas)
// while the object stands nearer the camera than `hideBehindZ`: an enemy that got past the
// player would otherwise show its number between the camera and the player, over the HUD.
//
//   Awake   keeps the main camera's object (found again later if there was none yet: the
//           camera may come after the label in the scene's creation order), and its Canvas.
//   Update  sets its object's forward axis to the camera's; shows or hides the Canvas.
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Canvas;

class HealthBarCanvasController : public Component {
  LF_COMPONENT(HealthBarCanvasController)
 public:
  // A world z; the default never hides the label.
  float hideBehindZ = std::numeric_limits<float>::lowest();

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Update() override;

 private:
  void FindMainCamera();

  ObjectRef _mainCameraTransform;
  Ref<Canvas> _canvas;
};

}  // namespace lf
