#pragma once
// Spinner: turns its object about its own up axis at a steady rate of scaled time, so a pickup
// catches the eye while it waits on the road (and stands still while the world is frozen).
#include "engine/scene/Component.h"

namespace lf {

class Spinner : public Component {
  LF_COMPONENT(Spinner)
 public:
  float degreesPerSecond = 180.0f;

  void VisitFields(FieldVisitor& v) override { Field(v, "degreesPerSecond", degreesPerSecond); }
  void Update() override;
};

}  // namespace lf
