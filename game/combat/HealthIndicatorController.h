#pragma once
// HealthIndicatorController: writes a health number into a text label, in plain decimal digits
// with a minus sign below zero and no grouping. Used over every enemy and for the player's
// health. No lifecycle hooks: its owner calls UpdateHealth.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RichTextLabel.h"

namespace lf {

class HealthIndicatorController : public Component {
  LF_COMPONENT(HealthIndicatorController)
 public:
  Ref<RichTextLabel> healthText;

  void VisitFields(FieldVisitor& v) override { Field(v, "healthText", healthText); }

  void UpdateHealth(int value);
};

}  // namespace lf
