/*
 * Pairs each button with its listener id, so RemoveAll undoes exactly what Add registered.
 */
#include "engine/ui/ButtonListeners.h"

namespace lf {

void ButtonListeners::Add(const Ref<Button>& button, std::function<void()> listener) {
  if (Button* b = button.Get()) records_.push_back({button, b->onClick.AddListener(std::move(listener))});
}

void ButtonListeners::RemoveAll() {
  for (const Record& r : records_)
    if (Button* b = r.button.Get()) b->onClick.RemoveListener(r.id);
  // Emptying the records makes a second call, such as the destructor's, do nothing.
  records_.clear();
}

}  // namespace lf
