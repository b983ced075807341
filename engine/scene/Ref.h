#pragma once
// Ref<T>: a reference to a GameObject or Component that reads as empty once its target is gone.
#include <cstddef>

#include "engine/scene/Object.h"

namespace lf {

class GameObject;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

  T* Get() const {
    Object* o = Object::Find(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }

  ObjectId Id() const { return id_; }
  // For the content loader and Instantiate's remapping; the caller checks the type.
  ObjectId& IdSlot() { return id_; }

 private:
  ObjectId id_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace lf
