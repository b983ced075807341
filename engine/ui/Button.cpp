/*
 * Runs the click listeners only past CanClick(); a blocked click returns false.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace lf {

void Button::VisitFields(FieldVisitor& v) {
  Field(v, "interactable", interactable);
  Field(v, "focusable", focusable);
  Field(v, "pressedColor", pressedColor);
  Field(v, "disabledColor", disabledColor);
}

bool Button::CanClick() const { return interactable && IsActiveAndEnabled(); }

bool Button::Click() {
  if (!CanClick()) return false;
  onClick.Invoke();
  // No member is read after Invoke(), since a listener may have destroyed this button.
  return true;
}

}  // namespace lf
