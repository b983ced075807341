#pragma once
// PlayerModel: marks one of the two character models and announces it whenever it becomes
// enabled (at load when its model is active, and each time the model is shown again), so
// that the target, the damage and the animator follow the model in view.
//
//   OnEnable   broadcasts PlayerModelChangeEvent with `bin`.
#include "engine/scene/Component.h"

namespace lf {

class PlayerModel : public Component {
  LF_COMPONENT(PlayerModel)
 public:
  bool bin = true;  // true on the guy, false on the girl

  void VisitFields(FieldVisitor& v) override { Field(v, "bin", bin); }

  void OnEnable() override;
};

}  // namespace lf
