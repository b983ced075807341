#pragma once
// Notification<Args...>: a multicast callback with one known kind of listener, for the few
// direct notifications between components that do not go over the event bus. Listeners are
// called in the order they were added; a listener added or removed during a raise takes effect
// from the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace lf {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  // `owner` identifies the listener for Remove (usually the listening component).
  void Add(const void* owner, Listener listener) { listeners_.push_back({owner, std::move(listener)}); }
  void Remove(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void Raise(Args... args) const {
    std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.listener(args...);
  }
  size_t Count() const { return listeners_.size(); }

 private:
  struct Entry {
    const void* owner;
    Listener listener;
  };
  std::vector<Entry> listeners_;
};

}  // namespace lf
