#pragma once
// EnabledList<T>: the components of one type that are enabled and active right now in one
// scene, in the order they were enabled, so the renderer, the UI and lookups like Camera::Main
// need not walk the whole scene. The scene keeps one per type (Scene::Enabled, Scene::One);
// two scenes never see each other's entries. A component adds itself in OnEnable and removes
// itself in OnDisable and in its destructor (removing one that is not listed does nothing);
// both reach the list of the component's own scene through its game object. Both are O(1):
// the component keeps its position, and a removal leaves a hole that Items() closes.
//
// A component is in at most one EnabledList (the one of its own type, in its own scene).
// Templates are never enabled, so they are never listed.
#include <cassert>
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/StableList.h"

namespace lf {

// What the scene holds its lists of every type as.
class EnabledListBase {
 public:
  EnabledListBase() = default;
  EnabledListBase(const EnabledListBase&) = delete;
  EnabledListBase& operator=(const EnabledListBase&) = delete;
  virtual ~EnabledListBase() = default;

 protected:
  // A small number per listed type, handed out on first use: the type's slot in a scene.
  static size_t NewTypeSlot() {
    static size_t next = 0;
    return next++;
  }
};

template <class T>
class EnabledList final : public EnabledListBase {
 public:
  // Where the scene keeps the list of T among its lists.
  static size_t TypeSlot() {
    static const size_t slot = NewTypeSlot();
    return slot;
  }

  // Lists `item` in its scene's list; does nothing when it is listed already.
  static void Add(T* item) {
    if (List::Contains(static_cast<Component&>(*item))) return;
    List& list = Of(*item).items_;
    list.CompactIfSparse();
    list.Add(item);
  }
  // Takes `item` out of its scene's list; does nothing when it is not listed.
  static void Remove(T* item) {
    if (List::Contains(static_cast<Component&>(*item))) Of(*item).items_.Remove(static_cast<Component&>(*item));
  }

  // Without holes; valid until the next Add or Remove.
  const std::vector<T*>& Items() {
    items_.Compact();
    return items_.Positions();
  }

 private:
  using List = StableList<T*, &Component::enabledPlace_>;

  // The list of the item's own scene. Scene is complete where this is instantiated (Scene.h
  // includes this header).
  static EnabledList& Of(T& item) {
    auto* scene = item.gameObject().GetScene();
    assert(scene && "EnabledList: only a component of a live scene is enabled (templates never are)");
    return scene->template EnabledListOf<T>();
  }

  List items_;
};

}  // namespace lf
