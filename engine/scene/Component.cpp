/*
 * Connects a component to its object's scene: enabling and routine calls are passed on to the
 * scene reached through the owner.
 */
#include "engine/scene/Component.h"

#include <cassert>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {

// Owner, lifecycle flags and list places keep their defaults, so a copy starts unattached and not
// yet awake.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const {
  assert(owner_ && owner_->GetScene() && "Component::scene: the component is not in a live scene");
  return *owner_->GetScene();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* s = owner_ ? owner_->GetScene() : nullptr;
  // With no scene only the flag changes, and no hooks run from here.
  if (!s || destroyed_) return;
  if (enabled)
    s->EnableComponent(this);
  else
    s->DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const { return onEnableCalled_; }

RoutineHandle Component::StartRoutine(Routine routine) { return scene().Routines().Start(this, std::move(routine)); }

// Does nothing without a scene, whereas StartRoutine requires one.
void Component::StopRoutine(RoutineHandle handle) {
  if (Scene* s = owner_ ? owner_->GetScene() : nullptr) s->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Scene* s = owner_ ? owner_->GetScene() : nullptr) s->Routines().StopAll(this);
}

}  // namespace lf
