#pragma once
// Notification<Args...>: a multicast callback with one known kind of listener, for the few
// direct notifications between components that do not go over the event bus. Listeners are
// called in the order they were added. During a raise, a listener added waits for the next
// raise, and one removed (or whose owner was destroyed and removed itself) is not called.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace lf {

template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(Args...)>;

  Notification() = default;
  // A copy (a component cloned from a template) starts without listeners.
  Notification(const Notification&) {}
  Notification& operator=(const Notification&) { return *this; }

  // `owner` identifies the listener for Remove (usually the listening component).
  void Add(const void* owner, Listener listener) { listeners_.push_back({owner, ++lastSerial_, std::move(listener)}); }
  void Remove(const void* owner) {
    std::erase_if(listeners_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void Raise(Args... args) const {
    std::vector<uint64_t> serials;
    serials.reserve(listeners_.size());
    for (const Entry& e : listeners_) serials.push_back(e.serial);
    for (uint64_t serial : serials) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(), [serial](const Entry& e) { return e.serial == serial; });
      if (it == listeners_.end()) continue;
      Listener call = it->listener;  // the entry may go while it runs
      call(args...);
    }
  }
  size_t Count() const { return listeners_.size(); }

 private:
  struct Entry {
    const void* owner;
    uint64_t serial;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  uint64_t lastSerial_ = 0;
};

}  // namespace lf
