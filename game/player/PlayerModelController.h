#pragma once
// PlayerModelController: shows the requested character model and hides the other. Showing a
// model enables its PlayerModel, which announces the model while this handler runs.
//
//   Awake      subscribes to PlayerChangeModelRequestEvent.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace lf {

class PlayerChangeModelRequestEvent;

class PlayerModelController : public Component {
  LF_COMPONENT(PlayerModelController)
 public:
  ObjectRef girlModel;
  ObjectRef guyModel;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "girlModel", girlModel);
    Field(v, "guyModel", guyModel);
  }

  void Awake() override;

  void OnModelChangeEvent(PlayerChangeModelRequestEvent& obj);
};

}  // namespace lf
