#pragma once
// ResetConfirmation: the question the settings ask before all progress is wiped. The settings'
// reset button opens the confirmation panel; its cancel button closes it again, and so does
// closing the settings under it. The panel's own reset button is the HUD's (the overlay
// controller's resetButton), which wipes the progress.
//
//   Awake      listens to the two buttons.
//   OnDisable  closes the panel: the settings it belongs to have closed.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace lf {

class ResetConfirmation : public Component {
  LF_COMPONENT(ResetConfirmation)
 public:
  Ref<Button> openButton;
  ObjectRef confirmationPanel;
  Ref<Button> cancelButton;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "openButton", openButton);
    Field(v, "confirmationPanel", confirmationPanel);
    Field(v, "cancelButton", cancelButton);
  }

  void Awake() override;
  void OnDisable() override;

  void Open();
  void Close();
};

}  // namespace lf
