#pragma once
// BoosterController: lets a booster capsule leave its chunk and travel down the road on its
// own. Once it no longer belongs to a chunk nothing else removes it, so it goes by itself when
// it has passed the road's despawn point, which the track shares (VarSaver::DespawnPoint; a
// scene without one keeps it).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class BoosterController : public Component {
  LF_COMPONENT(BoosterController)
 public:
  float speed = 1.0f;  // own travel, world units per second along its backward axis

  void VisitFields(FieldVisitor& v) override { Field(v, "speed", speed); }
  void Start() override;
  void Update() override;

 private:
  ObjectRef _despawnPoint;
};

}  // namespace lf
