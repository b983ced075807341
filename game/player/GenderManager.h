#pragma once
// GenderManager: the toggle button between the guy and the girl, its icon, and the stored
// choice. The icon always shows the current choice. A click switches the model at once and
// saves the choice, so it survives a restart.
//
//   Awake      listens to the button; reads the stored choice (guy unless "Gen" says 0);
//              sets the shared Bin and the icon.
//   Start      asks for the stored choice's model, so it is the one shown at start.
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace lf {

class GenderManager : public Component {
  LF_COMPONENT(GenderManager)
 public:
  Ref<Button> actionButton;
  Ref<Image> actionButtonImage;
  AssetRef<Sprite> femGraph;
  AssetRef<Sprite> maleGraph;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "actionButton", actionButton);
    Field(v, "actionButtonImage", actionButtonImage);
    Field(v, "femGraph", femGraph);
    Field(v, "maleGraph", maleGraph);
  }

  void Awake() override;
  void Start() override;

  void OnActivateButton();

  // True for the guy.
  bool Choice() const { return _bin; }

 private:
  void SwitchGrafics();
  void BroadcastChangeModelRequest();

  bool _bin = true;
};

}  // namespace lf
