#pragma once
// ExplosionShake: shakes the camera as its object appears (an explosion effect's root).
//
//   OnEnable   adds `level` to the scene's CameraShake.
#include "engine/scene/Component.h"

namespace lf {

class ExplosionShake : public Component {
  LF_COMPONENT(ExplosionShake)
 public:
  float level = 0.35f;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace lf
