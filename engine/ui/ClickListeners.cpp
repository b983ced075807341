#include "engine/ui/ClickListeners.h"

#include <algorithm>
#include <cassert>

namespace lf {

ListenerId ClickListeners::AddListener(std::function<void()> listener) {
  assert(listener && "ClickListeners::AddListener: empty listener");
  ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

bool ClickListeners::RemoveListener(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

void ClickListeners::RemoveAllListeners() { listeners_.clear(); }

bool ClickListeners::Has(ListenerId id) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
}

void ClickListeners::Invoke() {
  // A snapshot, because listeners may add or remove listeners (or reload the scene) as they
  // run; each entry is checked again before its call.
  std::vector<Entry> snapshot = listeners_;
  std::weak_ptr<char> alive = alive_;
  for (Entry& entry : snapshot) {
    if (alive.expired()) return;
    if (!Has(entry.id)) continue;
    entry.call();
  }
}

}  // namespace lf
