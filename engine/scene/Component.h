#pragma once
// Component: a behaviour attached to a GameObject. The engine calls its lifecycle hooks:
//
//   Awake            on creation: once, when its object is first active in the hierarchy. Within
//                    a scene load or an Instantiate, every component of the batch is created
//                    (fields set from content) before any Awake of the batch runs.
//   OnEnable         each time it becomes enabled and active in the hierarchy (after Awake).
//   Start            once, before its first Update; every Awake of a scene load has run.
//   Update           every frame while enabled and active, in creation order.
//   LateUpdate       every frame after all Updates and routine resumptions.
//   OnTriggerEnter   physics step: a trigger pair involving its object began touching.
//   OnTriggerExit    ... stopped touching (never sent for a disabled or destroyed collider).
//   OnDisable        when it stops being enabled and active, and before OnDestroy.
//   OnDestroy        teardown: once, when its object (or it) is destroyed or the scene unloads;
//                    only for components that were awoken. The connections it owns (Own) are
//                    dropped just before, so none of its listeners is called from then on.
//   OnApplicationQuit  when the application quits, before teardown.
//   OnAnimatorIK     the animator's IK pass on its object.
//
// A component's routines end with it (and stop when its object is deactivated).
//
// Every concrete component class names itself with LF_COMPONENT; the scene calls Update and
// LateUpdate only on classes that override them (found at compile time by the macro), and
// GetComponent and ComponentCast recognise a class without dynamic_cast.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/routine/Routine.h"
#include "engine/scene/Connection.h"
#include "engine/scene/Connections.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/StableList.h"

namespace lf {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  // False only for a component not yet added to an object.
  bool HasGameObject() const { return owner_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  virtual const char* TypeName() const = 0;
  // Which of Update and LateUpdate the class overrides (kUpdateHook, kLateUpdateHook); made by
  // LF_COMPONENT. A class without the macro is taken to override both. Read once, when the
  // scene takes the component in.
  virtual unsigned FrameHooks() const { return kUpdateHook | kLateUpdateHook; }
  // True when this is a `key` class or derives from one (keys come from LF_COMPONENT).
  virtual bool IsKind(const void* key) const { return IsKindStatic(key); }
  // A copy with the same field values and a new identity; made by LF_COMPONENT.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Lists the designer-set fields (see Fields.h).
  virtual void VisitFields(FieldVisitor&) {}
  // Components that also step while the scene is edited (the designers' tools) say so.
  virtual bool RunsInEditMode() const { return false; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnAnimatorIK(int /*layer*/) {}

  // Keeps a listener's connection until teardown (see OnDestroy); a clone starts with none.
  void Own(Connection connection) { connections_.Add(std::move(connection)); }
  size_t OwnedConnectionCount() const { return connections_.Count(); }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle state, for the engine and tests.
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }
  bool IsDestroyed() const { return destroyed_; }

  static constexpr unsigned kUpdateHook = 1;
  static constexpr unsigned kLateUpdateHook = 2;
  template <class UpdateFn, class LateUpdateFn>
  static constexpr unsigned HooksOverridden() {
    using Base = void (Component::*)();
    return (std::is_same_v<UpdateFn, Base> ? 0u : kUpdateHook) | (std::is_same_v<LateUpdateFn, Base> ? 0u : kLateUpdateHook);
  }

  // The kind-of chain that LF_COMPONENT extends.
  using LfSelf = Component;
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  static bool IsKindStatic(const void* key) { return key == TypeKey(); }

 private:
  friend class GameObject;
  friend class Scene;
  template <class>
  friend class EnabledList;

  GameObject* owner_ = nullptr;
  Connections connections_;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyed_ = false;
  // Positions in the scene's lists (see StableList) and in its type's EnabledList.
  uint32_t allPlace_ = kNotListed;
  uint32_t updatePlace_ = kNotListed;
  uint32_t latePlace_ = kNotListed;
  uint32_t startPlace_ = kNotListed;
  uint32_t enabledPlace_ = kNotListed;
};

// Inside a component class: its type name, Clone from the copy constructor, the frame hooks
// it overrides, and its place in the kind-of chain (the nearest base with the macro is its
// parent there).
#define LF_COMPONENT(Type)                                                                     \
 public:                                                                                       \
  static constexpr const char* kTypeName = #Type;                                              \
  const char* TypeName() const override { return kTypeName; }                                  \
  std::unique_ptr<::lf::Component> Clone() const override { return std::make_unique<Type>(*this); } \
  unsigned FrameHooks() const override {                                                       \
    /* A subclass without its own macro may override what Type does not: take both. */         \
    if (typeid(*this) != typeid(Type)) return kUpdateHook | kLateUpdateHook;                   \
    return HooksOverridden<decltype(&Type::Update), decltype(&Type::LateUpdate)>();            \
  }                                                                                            \
  using LfParent = Type::LfSelf;                                                               \
  using LfSelf = Type;                                                                         \
  static const void* TypeKey() {                                                               \
    static const char key = 0;                                                                 \
    return &key;                                                                               \
  }                                                                                            \
  static bool IsKindStatic(const void* key) { return key == TypeKey() || LfParent::IsKindStatic(key); } \
  bool IsKind(const void* key) const override { return IsKindStatic(key); }

// A class that LF_COMPONENT names itself (not merely through a base).
template <class T>
concept NamedComponent = requires { typename T::LfSelf; } && std::is_same_v<typename T::LfSelf, T>;

// The component as a T, or null. For classes named with LF_COMPONENT this is a virtual call
// and a few pointer compares; other classes (abstract bases) fall back to dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (NamedComponent<T>)
    return c && c->IsKind(T::TypeKey()) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace lf
