/*
 * Puts one check, CanClick, in front of the listeners; Click returns true when that check passed,
 * even if nobody is listening.
 */
#include "engine/ui/Button.h"

#include <utility>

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
  return true;
}

Connection ListenToClicks(const Ref<Button>& button, std::function<void()> listener) {
  Button* b = button.Get();
  // The empty connection lets a caller store the result without testing the button.
  return b ? b->onClick.AddListener(std::move(listener)) : Connection();
}

}  // namespace lf
