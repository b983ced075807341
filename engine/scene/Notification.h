#pragma once
// Notification<Args...>: a multicast callback with one known kind of listener, for the few
// direct notifications between components that do not go over the event bus. Listeners are
// called in the order they were added; each stays while the connection Add returns is held.
// Changes made during a raise follow MulticastList (one added waits for the next raise, one
// disconnected, for instance by its owner's teardown, is not called any more). A copy (a
// component cloned from a template) starts without listeners.
#include <functional>
#include <utility>

#include "engine/scene/Connection.h"
#include "engine/scene/MulticastList.h"

namespace lf {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  [[nodiscard]] Connection Add(Listener listener) { return listeners_.Add(std::move(listener)); }
  void Raise(Args... args) const {
    listeners_.Raise([&](const Listener& listener) { listener(args...); });
  }
  size_t Count() const { return listeners_.Count(); }

 private:
  MulticastList<Listener> listeners_;
};

}  // namespace lf
