#pragma once
// ClickListeners: the multicast list behind a button's click. Listeners run in the order they
// were added; each stays while the connection AddListener returns is held. A listener added
// during a click first runs on the next click; one disconnected during a click no longer runs
// in it; a listener that destroys the list (its button went with DestroyImmediate) ends the
// click. Copies start empty: a listener belongs to the object that added it, so an
// instantiated copy of a button must not call the template's listeners.
#include <functional>

#include "engine/scene/Connection.h"
#include "engine/scene/MulticastList.h"

namespace lf {

class ClickListeners {
 public:
  [[nodiscard]] Connection AddListener(std::function<void()> listener);
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t Count() const { return listeners_.Count(); }

  void Invoke() const;

 private:
  MulticastList<std::function<void()>> listeners_;
};

}  // namespace lf
