/*
 * Wraps a MulticastList and asserts on an empty function when it is added, because calling one
 * would throw mid-click.
 */
#include "engine/ui/ClickListeners.h"

#include <cassert>
#include <utility>

namespace lf {

Connection ClickListeners::AddListener(std::function<void()> listener) {
  assert(listener && "ClickListeners::AddListener: empty listener");
  return listeners_.Add(std::move(listener));
}

void ClickListeners::Invoke() const {
  listeners_.Raise([](const std::function<void()>& call) { call(); });
}

}  // namespace lf
