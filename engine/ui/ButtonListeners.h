#pragma once
// ButtonListeners: the click listeners one component has added to buttons, recorded as they
// are added so that all of them go at once at teardown. A button already destroyed is skipped.
// Copies start empty: the records name the original's listeners.
//
//   ButtonListeners _buttons;                                  // a member
//   _buttons.Add(resumeButton, [this] { Resume(); });           // in Awake
//   _buttons.RemoveAll();                                       // in OnDestroy
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace lf {

class ButtonListeners {
 public:
  ButtonListeners() = default;
  ButtonListeners(const ButtonListeners&) {}
  ButtonListeners& operator=(const ButtonListeners&) { return *this; }
  ~ButtonListeners() { RemoveAll(); }

  // Does nothing when the button is unset or gone.
  void Add(const Ref<Button>& button, std::function<void()> listener);
  void RemoveAll();
  size_t Count() const { return records_.size(); }

 private:
  struct Record {
    Ref<Button> button;
    ListenerId id = 0;
  };
  std::vector<Record> records_;
};

}  // namespace lf
