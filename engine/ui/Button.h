#pragma once
// Button: a UI object that runs its click listeners when the pointer goes down and comes up
// again on it (UiSystem decides that), or when an input script clicks it by name. Its hit
// area is its object's rect; images and labels on the same object or its children are its
// face. An inactive object, a disabled component or `interactable` false never clicks.
// A `focusable` button can also take the keyboard focus (see UiSystem) and be pressed by key.
//
// Lifecycle: no hooks of its own; listeners are runtime state (added in Awake by the
// component that owns the reaction, which keeps the connection) and are not copied by
// Instantiate.
#include <functional>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Connection.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ClickListeners.h"

namespace lf {

class Button : public Component {
  LF_COMPONENT(Button)

 public:
  bool interactable = true;
  bool focusable = false;
  // Multiplied into the colour of the images of the button's own object while it is held
  // down, and while it is not interactable.
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.62f, 0.62f, 0.62f, 0.8f};

  ClickListeners onClick;

  void VisitFields(FieldVisitor& v) override;

  // Active in the hierarchy, enabled and interactable.
  bool CanClick() const;
  // Runs the listeners when CanClick(); says whether it did.
  bool Click();
};

// Adds a click listener to `button`; an empty connection when the button is unset or gone.
[[nodiscard]] Connection ListenToClicks(const Ref<Button>& button, std::function<void()> listener);

}  // namespace lf
