#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace lf {
namespace {

struct IdHash {
  size_t operator()(ObjectId id) const { return (size_t(id.index) << 32) ^ id.generation; }
};
using IdMap = std::unordered_map<ObjectId, Object*, IdHash>;

// Points references that name something inside the template at the matching copy.
class RemapVisitor final : public RefOnlyVisitor {
 public:
  explicit RemapVisitor(const IdMap& map) : map_(map) {}
  using RefOnlyVisitor::Visit;
  void Visit(const FieldInfo&, RefAccess ref) override {
    auto it = map_.find(*ref.id);
    if (it != map_.end()) *ref.id = it->second->Id();
  }

 private:
  const IdMap& map_;
};

}  // namespace

Scene::Scene() = default;

Scene::~Scene() { Unload(); }

// ---- creation --------------------------------------------------------------------------

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  assert((!parent || parent->scene_ == this) && "Scene::CreateObject: parent belongs to another scene");
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  raw->scene_ = this;
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(object));
  else
    roots_.push_back(std::move(object));
  return raw;
}

void Scene::Register(Component* c) {
  c->listIndex_ = components_.size();
  components_.push_back(c);
  if (batchDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (!c->gameObject().ActiveInHierarchy()) return;  // wakes when its object is activated
  AwakeComponent(c);
  if (!c->destroyed_) EnableComponent(c);
}

void Scene::CloseBatch() {
  assert(batchDepth_ > 0 && "Scene::CloseBatch without OpenBatch");
  if (--batchDepth_ > 0) return;
  // Awake may create further objects (outside any batch now): they wake at once and are
  // not part of this list.
  std::vector<Component*> batch;
  batch.swap(pendingAwake_);
  for (Component*& c : batch) {
    if (!c || c->destroyed_ || c->awake_ || !c->gameObject().ActiveInHierarchy()) continue;
    AwakeComponent(c);
    if (!c->destroyed_) EnableComponent(c);
  }
}

void Scene::AwakeComponent(Component* c) {
  if (c->awake_ || !Runs(c)) return;
  c->awake_ = true;
  c->Awake();
}

void Scene::EnableComponent(Component* c) {
  if (c->onEnableCalled_ || !c->awake_ || !c->enabled_ || c->destroyed_) return;
  if (!c->gameObject().ActiveInHierarchy()) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
  QueueStart(c);
}

void Scene::DisableComponent(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

GameObject* Scene::Instantiate(const GameObject& templ, GameObject* parent) {
  assert((!parent || parent->scene_ == this) && "Scene::Instantiate: parent belongs to another scene");
  IdMap map;
  std::vector<Component*> copies;

  // Deep copy, depth first in the template's order, dormant until the batch closes.
  auto copyTree = [&](auto& self, const GameObject& src) -> std::unique_ptr<GameObject> {
    auto dst = std::unique_ptr<GameObject>(new GameObject(src.name_));
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.SetLocalPose(src.transform_.LocalPosition(), src.transform_.LocalRotation());
    dst->transform_.SetLocalScale(src.transform_.LocalScale());
    map[src.Id()] = dst.get();
    for (auto& c : src.components_) {
      std::unique_ptr<Component> copy = c->Clone();
      copy->owner_ = dst.get();
      map[c->Id()] = copy.get();
      copies.push_back(copy.get());
      dst->components_.push_back(std::move(copy));
    }
    for (auto& child : src.children_) {
      std::unique_ptr<GameObject> childCopy = self(self, *child);
      childCopy->parent_ = dst.get();
      dst->children_.push_back(std::move(childCopy));
    }
    return dst;
  };
  std::unique_ptr<GameObject> root = copyTree(copyTree, templ);

  RemapVisitor remap(map);
  for (Component* c : copies) c->VisitFields(remap);

  GameObject* raw = root.get();
  raw->parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(root));
  else
    roots_.push_back(std::move(root));
  raw->transform_.MarkWorldDirty();

  OpenBatch();
  auto enter = [&](auto& self, GameObject* o) -> void {
    o->scene_ = this;
    for (auto& c : o->components_) Register(c.get());
    for (auto& child : o->children_) self(self, child.get());
  };
  enter(enter, raw);
  CloseBatch();
  return raw;
}

GameObject* Scene::Instantiate(const GameObject& templ, Vec3 position, Quat rotation, GameObject* parent) {
  // The pose is set inside the batch so that Awake already sees it.
  OpenBatch();
  GameObject* copy = Instantiate(templ, parent);
  copy->transform_.SetPositionAndRotation(position, rotation);
  CloseBatch();
  return copy;
}

// ---- destruction -----------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  assert(object->scene_ == this && "Scene::Destroy: the object is not in this scene");
  object->destroyPending_ = true;
  pendingDestroy_.push_back(object->Id());
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  pendingComponentDestroy_.push_back(component->Id());
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  assert(object->scene_ == this && "Scene::DestroyImmediate: the object is not in this scene");
  DestroyNow(object);
}

void Scene::TearDownComponent(Component* c) {
  if (c->destroyed_) return;
  DisableComponent(c);
  routines_.StopAll(c);
  c->destroyed_ = true;
  if (c->awake_) c->OnDestroy();
  DropFromLists(c);
}

void Scene::TearDown(GameObject* object) {
  object->destroyPending_ = true;
  object->tearingDown_ = true;
  // Hooks may destroy siblings or change the lists being walked: walk snapshots by id.
  std::vector<ObjectId> ids;
  ids.reserve(object->components_.size());
  for (auto& c : object->components_) ids.push_back(c->Id());
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(Object::Find(id))) TearDownComponent(c);
  ids.clear();
  for (auto& child : object->children_) ids.push_back(child->Id());
  for (ObjectId id : ids)
    if (auto* child = static_cast<GameObject*>(Object::Find(id)); child && !child->tearingDown_) TearDown(child);
}

void Scene::DestroyNow(GameObject* object) {
  // Inside a teardown of this object or an ancestor: that teardown frees it when it ends.
  for (const GameObject* o = object; o; o = o->parent_)
    if (o->tearingDown_) return;
  ObjectId id = object->Id();
  TearDown(object);
  if (Object::Find(id) != object) return;
  std::unique_ptr<GameObject> doomed = object->DetachFromParent();
}

void Scene::DropFromLists(Component* c) {
  if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c) {
    components_[c->listIndex_] = nullptr;
    compactNeeded_ = true;
  }
  if (c->startQueued_) {
    std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
    c->startQueued_ = false;
  }
  if (!pendingAwake_.empty()) std::replace(pendingAwake_.begin(), pendingAwake_.end(), c, static_cast<Component*>(nullptr));
}

void Scene::Compact() {
  if (!compactNeeded_) return;
  size_t out = 0;
  for (Component* c : components_) {
    if (!c) continue;
    c->listIndex_ = out;
    components_[out++] = c;
  }
  components_.resize(out);
  compactNeeded_ = false;
}

// ---- load ------------------------------------------------------------------------------

void Scene::Load(Recipe recipe) {
  Unload();
  recipe_ = std::move(recipe);
  OpenBatch();
  if (recipe_) recipe_(*this);
  CloseBatch();
  if (onLoaded) onLoaded(*this);
}

void Scene::Unload() {
  if (roots_.empty() && components_.empty()) return;
  if (onUnloading) onUnloading(*this);
  // Teardown in creation order; a hook that destroys something already torn down is harmless.
  while (!roots_.empty()) DestroyNow(roots_.front().get());
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  startQueue_.clear();
  pendingAwake_.clear();
  compactNeeded_ = true;
  Compact();
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->name_ != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// ---- frame steps -----------------------------------------------------------------------

void Scene::RunStart() {
  // Start may enable or create components; those join this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->onEnableCalled_ || !Runs(c)) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Scene::RunUpdate() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->onEnableCalled_ && Runs(c)) c->Update();
  }
}

void Scene::RunRoutines(float dt) {
  if (!editMode_) routines_.ResumeAll(dt);
}

void Scene::RunLateUpdate() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->onEnableCalled_ && Runs(c)) c->LateUpdate();
  }
}

void Scene::RunEndOfFrame() {
  // Teardown hooks may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<ObjectId> components;
    components.swap(pendingComponentDestroy_);
    for (ObjectId id : components) {
      auto* c = static_cast<Component*>(Object::Find(id));
      if (!c || c->destroyed_) continue;
      GameObject* owner = c->owner_;
      TearDownComponent(c);
      auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it != owner->components_.end()) owner->components_.erase(it);
    }
    std::vector<ObjectId> objects;
    objects.swap(pendingDestroy_);
    for (ObjectId id : objects)
      if (auto* o = static_cast<GameObject*>(Object::Find(id))) DestroyNow(o);
  }
  Compact();
  if (reloadRequested_) {
    reloadRequested_ = false;
    Recipe recipe = recipe_;
    Load(std::move(recipe));
  }
}

void Scene::RunApplicationQuit() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* c = components_[i]; c && c->awake_) c->OnApplicationQuit();
}

}  // namespace lf
