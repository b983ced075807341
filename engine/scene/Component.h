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
//                    only for components that were awoken.
//   OnApplicationQuit  when the application quits, before teardown.
//   OnAnimatorIK     the animator's IK pass on its object.
//
// A component's routines end with it (and stop when its object is deactivated).
#include <memory>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"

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

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Lifecycle state, for the engine and tests.
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyed_ = false;
  size_t listIndex_ = 0;  // position in the scene's creation-order list
};

// Inside a component class: its type name, and Clone from the copy constructor.
#define LF_COMPONENT(Type)                                                        \
 public:                                                                          \
  static constexpr const char* kTypeName = #Type;                                 \
  const char* TypeName() const override { return kTypeName; }                     \
  std::unique_ptr<::lf::Component> Clone() const override {                       \
    return std::make_unique<Type>(*this);                                         \
  }

}  // namespace lf
