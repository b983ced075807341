#pragma once
// EnabledList<T>: the components of one type that are enabled and active right now, in the
// order they were enabled, so the renderer and lookups like Camera::Main need not walk the
// whole scene. A component adds itself in OnEnable and removes itself in OnDisable and in its
// destructor (removing one that is not listed does nothing).
#include <algorithm>
#include <vector>

namespace lf {

template <class T>
class EnabledList {
 public:
  static const std::vector<T*>& Items() { return Storage(); }
  static void Add(T* item) {
    auto& items = Storage();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  static void Remove(T* item) {
    auto& items = Storage();
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
  }

 private:
  static std::vector<T*>& Storage() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace lf
