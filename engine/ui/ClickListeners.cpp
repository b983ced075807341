/*
 * Hands out an id per listener and leaves storage and calling order to MulticastList.
 */
#include "engine/ui/ClickListeners.h"

#include <cassert>
#include <utility>

namespace lf {

ListenerId ClickListeners::AddListener(std::function<void()> listener) {
  assert(listener && "ClickListeners::AddListener: empty listener");
  // Ids count up instead of being reused on removal, so until the counter wraps a stale id matches
  // no later listener.
  ListenerId id = nextId_++;
  listeners_.Add({id, std::move(listener)});
  return id;
}

bool ClickListeners::RemoveListener(ListenerId id) {
  return listeners_.RemoveFirst([id](const Entry& e) { return e.id == id; });
}

void ClickListeners::Invoke() const {
  listeners_.Raise([](const Entry& e) { e.call(); });
}

}  // namespace lf
