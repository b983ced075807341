#pragma once
// EnabledList<T>: the components of one type that are enabled and active right now, in the
// order they were enabled, so the renderer, the UI and lookups like Camera::Main need not walk
// the whole scene. A component adds itself in OnEnable and removes itself in OnDisable and in
// its destructor (removing one that is not listed does nothing). Both are O(1): the
// component keeps its position, and a removal leaves a hole that Items() closes.
//
// A component is in at most one EnabledList (the one of its own type).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/StableList.h"

namespace lf {

template <class T>
class EnabledList {
 public:
  // Without holes; valid until the next Add or Remove.
  static const std::vector<T*>& Items() {
    List& list = Storage();
    list.Compact();
    return list.Positions();
  }
  static void Add(T* item) {
    List& list = Storage();
    if (List::Contains(static_cast<Component&>(*item))) return;
    list.CompactIfSparse();
    list.Add(item);
  }
  static void Remove(T* item) {
    if (List::Contains(static_cast<Component&>(*item))) Storage().Remove(static_cast<Component&>(*item));
  }

 private:
  using List = StableList<T*, &Component::enabledPlace_>;
  static List& Storage() {
    static List items;
    return items;
  }
};

}  // namespace lf
