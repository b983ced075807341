#pragma once
// Notification<Args...>: a multicast callback with one known kind of listener, for the few
// direct notifications between components that do not go over the event bus. Listeners are
// called in the order they were added; changes made during a raise follow MulticastList (one
// added waits for the next raise, one removed, for instance by an owner being destroyed, is
// not called any more). A copy (a component cloned from a template) starts without listeners.
#include <functional>
#include <utility>

#include "engine/scene/MulticastList.h"

namespace lf {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  // `owner` identifies the listener for Remove (usually the listening component).
  void Add(const void* owner, Listener listener) { listeners_.Add({owner, std::move(listener)}); }
  void Remove(const void* owner) {
    listeners_.RemoveAll([owner](const Entry& e) { return e.owner == owner; });
  }
  void Raise(Args... args) const {
    listeners_.Raise([&](const Entry& e) { e.listener(args...); });
  }
  size_t Count() const { return listeners_.Count(); }

 private:
  struct Entry {
    const void* owner;
    Listener listener;
  };
  MulticastList<Entry> listeners_;
};

}  // namespace lf
