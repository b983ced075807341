#pragma once
// LoseScreen: the lose panel, shown over the running scene at game over; its button starts a
// new run from the last checkpoint by reloading the scene.
//
//   Awake      (the panel's first showing) listens to the button.
//   OnDestroy  stops listening to the button.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonListeners.h"

namespace lf {

class LoseScreen : public Component {
  LF_COMPONENT(LoseScreen)
 public:
  Ref<Button> restartButton;

  void VisitFields(FieldVisitor& v) override { Field(v, "restartButton", restartButton); }

  void Awake() override;
  void OnDestroy() override;

  void OnRestartButtonClick();

 private:
  ButtonListeners _buttons;
};

}  // namespace lf
