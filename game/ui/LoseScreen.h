#pragma once
// LoseScreen: the lose panel, shown over the running scene at game over; its button starts a
// new run from the last checkpoint by reloading the scene.
//
//   Awake      (the panel's first showing) listens to the button.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace lf {

class LoseScreen : public Component {
  LF_COMPONENT(LoseScreen)
 public:
  Ref<Button> restartButton;

  void VisitFields(FieldVisitor& v) override { Field(v, "restartButton", restartButton); }

  void Awake() override;

  void OnRestartButtonClick();
};

}  // namespace lf
