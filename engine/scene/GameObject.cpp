/*
 * Implements the object tree: ownership, activation and lookup by path. Each object is held by its
 * parent's child list or by the scene's roots, and moving it passes that ownership through
 * DetachFromParent and Attach. SetActive and SetParent both compare effective activity, which
 * depends on all ancestors, and call PropagateActivation only when it changes. Templates have no
 * scene, so they change flags and links without running hooks.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"

namespace lf {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go with their owner; their teardown hooks ran in Scene::TearDown.
  components_.clear();
  children_.Clear();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "GameObject::SetLayer: layers are 0..31");
  // Keeps the value in range where asserts are compiled out: 40 becomes 31 and -1 becomes 0.
  // LayerMask shifts by the layer, so it must stay below 32.
  layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive ancestor only the flag changes, since the subtree is inactive before and
  // after.
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  if (scene_ && parentActive) PropagateActivation(active);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Indexed, with the size read again each time, because a hook may add a component and reallocate
  // the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (nowActive) {
      if (!c->awake_) {
        if (scene_->batchDepth_ > 0) continue;  // the batch wakes it when it closes
        scene_->AwakeComponent(c);
        // Awake may have switched this object off again; going on would enable components of an
        // inactive object.
        if (!activeSelf_ || c->destroyed_) return;
      }
      scene_->EnableComponent(c);
    } else {
      scene_->DisableComponent(c);
      scene_->routines_.StopAll(c);
    }
  }
  children_.Compact();
  for (size_t i = 0; i < children_.Size(); ++i) {
    GameObject* child = children_[i].get();
    // A hook may remove a child during the walk and leave a null hole. A child whose own flag is
    // off stays inactive either way, so its subtree is skipped.
    if (child && child->activeSelf_) child->PropagateActivation(nowActive);
  }
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

GameObject* GameObject::AddChild(std::string name) {
  if (scene_) return scene_->CreateObject(std::move(name), this);
  auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = child.get();
  Attach(std::move(child), this, nullptr);
  return raw;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  std::unique_ptr<GameObject> self;
  // A template root has neither parent nor scene, so the result is null; SetParent asserts against
  // that case.
  if (parent_)
    self = parent_->children_.Remove(*this);
  else if (scene_)
    self = scene_->roots_.Remove(*this);
  parent_ = nullptr;
  return self;
}

void GameObject::Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene) {
  assert((parent || scene) && "GameObject::Attach: a root needs a scene");
  object->parent_ = parent;
  ChildList& list = parent ? parent->children_ : scene->roots_;
  list.CompactIfSparse();
  list.Add(std::move(object));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert((parent_ || scene_) && "GameObject::SetParent: a template root is owned by its holder and cannot move");
  assert(parent != this && (!parent || !parent->IsChildOf(this)) && "GameObject::SetParent: would make a cycle");
  assert((!parent || parent->scene_ == scene_) && "GameObject::SetParent: parent belongs to another scene");

  // Pose and activity both depend on the parent chain, so they are read before the move.
  Vec3 worldPos = transform_.Position();
  Quat worldRot = transform_.Rotation();
  bool wasActive = ActiveInHierarchy();

  Attach(DetachFromParent(), parent, scene_);

  if (worldPositionStays)
    transform_.SetPositionAndRotation(worldPos, worldRot);
  else
    transform_.MarkWorldDirty();

  bool isActive = ActiveInHierarchy();
  if (scene_ && wasActive != isActive) PropagateActivation(isActive);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    // "Body/Gun" first matches "Body" and leaves "Gun"; with no slash left, the rest becomes empty
    // and the loop ends. An empty path returns this object. Among siblings of the same name the
    // first is taken, with no going back to try another.
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (size_t i = 0; i < at->ChildCount(); ++i)
      if (GameObject* child = at->Child(i); child->name_ == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  assert(component && !component->owner_ && "GameObject::AddComponent: needs a fresh component");
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // Comes last, so the component already has its owner and its place in the list when the scene
  // learns of it.
  if (scene_) scene_->Register(c);
  return c;
}

}  // namespace lf
