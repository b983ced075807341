#pragma once
// ClickListeners: the multicast list behind a button's click. Listeners run in the order they
// were added. A listener added during a click first runs on the next click; one removed during
// a click no longer runs in it; a listener that destroys the list (its button went with
// DestroyImmediate) ends the click. Copies start empty: a listener belongs to the object that
// added it, so an instantiated copy of a button must not call the template's listeners.
#include <cstdint>
#include <functional>

#include "engine/scene/MulticastList.h"

namespace lf {

using ListenerId = uint32_t;  // 0 is never handed out

class ClickListeners {
 public:
  ClickListeners() = default;
  ClickListeners(const ClickListeners&) {}
  ClickListeners& operator=(const ClickListeners&) { return *this; }

  ListenerId AddListener(std::function<void()> listener);
  // False when no listener has that id (already removed, or never added).
  bool RemoveListener(ListenerId id);
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t Count() const { return listeners_.Count(); }

  void Invoke() const;

 private:
  struct Entry {
    ListenerId id;
    std::function<void()> call;
  };

  MulticastList<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace lf
