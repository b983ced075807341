#pragma once
// GameObject: a node of the scene with a name, a layer, an active flag, a Transform, children
// and components. A GameObject owns its children and its components. Objects outside any scene
// (scene == null) are templates: they never receive lifecycle calls; Instantiate copies them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneHeap.h"
#include "engine/scene/StableList.h"
#include "engine/scene/Transform.h"

namespace lf {

class Scene;

class GameObject final : public Object {
 public:
  // A dormant object for templates and tests; Scene::CreateObject makes live ones.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Activating runs Awake (first time) and OnEnable of the subtree's components; deactivating
  // runs OnDisable and stops their routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* Parent() const { return parent_; }
  size_t ChildCount() const {
    children_.Compact();
    return children_.Size();
  }
  GameObject* Child(size_t i) const {
    children_.Compact();
    return children_[i].get();
  }
  // Reparents; with worldPositionStays the world pose is kept, else the local pose.
  // A null parent makes it a root of its scene (or of nothing, for a template).
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* ancestor) const;
  // A new child; in a live scene it is live (see Scene::CreateObject), in a template dormant.
  GameObject* AddChild(std::string name);

  // Finds a descendant by a path of names separated by '/', e.g. "Body/Gun/Muzzle".
  GameObject* Find(std::string_view path) const;
  // Names from the root down, joined by '/': "Road/Chunk 7/Enemy".
  std::string Path() const;

  Scene* GetScene() const { return scene_; }
  // Destroy was requested; the object goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c));
    return raw;
  }
  // Takes ownership; in a live scene outside a load batch, Awake and OnEnable run at once.
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T, class Allocator>
  void GetComponents(std::vector<T*, Allocator>& out) const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < ChildCount(); ++i)
      if (auto* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T, class Allocator>
  void GetComponentsInChildren(std::vector<T*, Allocator>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents(out);
    for (size_t i = 0; i < ChildCount(); ++i) Child(i)->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t i) const { return components_[i].get(); }

 private:
  friend class Scene;
  friend class Component;
  explicit GameObject(std::string name);

  void PropagateActivation(bool nowActive);
  // Appends to the children of `parent`, or to the roots of `scene` for a null parent.
  static void Attach(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
  std::unique_ptr<GameObject> DetachFromParent();

  uint32_t siblingPlace_ = kNotListed;  // position among its parent's children or the roots
  using ChildList =
      StableList<std::unique_ptr<GameObject>, &GameObject::siblingPlace_, SceneAllocator<std::unique_ptr<GameObject>>>;
  using ComponentList = std::vector<std::unique_ptr<Component>, SceneAllocator<std::unique_ptr<Component>>>;

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool tearingDown_ = false;  // its teardown hooks are running; it is freed when they end
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  // Removing a child leaves a hole; the list closes its holes when it is next read.
  mutable ChildList children_;
  ComponentList components_;
};

}  // namespace lf
