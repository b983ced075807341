#pragma once
// ClickListeners: the multicast list behind a button's click. Listeners run in the order they
// were added. A listener added during a click first runs on the next click; one removed during
// a click no longer runs in it. Copies start empty: a listener belongs to the object that
// added it, so an instantiated copy of a button must not call the template's listeners.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lf {

using ListenerId = uint32_t;  // 0 is never handed out

class ClickListeners {
 public:
  ClickListeners() = default;
  ClickListeners(const ClickListeners&) : ClickListeners() {}
  ClickListeners& operator=(const ClickListeners&) { return *this; }

  ListenerId AddListener(std::function<void()> listener);
  // False when no listener has that id (already removed, or never added).
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners();
  size_t Count() const { return listeners_.size(); }

  // Calls every listener present when the call began, unless removed meanwhile. Stops when a
  // listener destroys this list (its button went with DestroyImmediate).
  void Invoke();

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> call;
  };
  bool Has(ListenerId id) const;

  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  // Expires with this list; Invoke watches it across listener calls.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace lf
