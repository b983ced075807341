#pragma once
// StartScreen: the first launch's start panel. While it shows the world stands still; its
// button lets time run and hands over to the tutorial panel.
//
//   Awake      (the panel's first showing) listens to the button.
//   OnEnable   stops time.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace lf {

class StartScreen : public Component {
  LF_COMPONENT(StartScreen)
 public:
  Ref<Button> startButton;
  ObjectRef tutorialScreen;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "startButton", startButton);
    Field(v, "tutorialScreen", tutorialScreen);
  }

  void Awake() override;
  void OnEnable() override;

  void OnStartButtonClick();
};

}  // namespace lf
