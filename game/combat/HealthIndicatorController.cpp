/*
 * Shows a number as text, and does nothing when the label reference resolves to null.
 */
#include "game/combat/HealthIndicatorController.h"

#include <string>

namespace lf {

void HealthIndicatorController::UpdateHealth(int value) {
  if (RichTextLabel* label = healthText.Get()) label->SetText(std::to_string(value));
}

}  // namespace lf
