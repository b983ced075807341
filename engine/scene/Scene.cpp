/*
 * Carries the components of one scene from creation to teardown. Objects are attached to the tree
 * and their components registered; inside a batch they wait in pendingAwake_ until the outermost
 * CloseBatch runs Awake and OnEnable, which queues them for Start. The frame steps then walk the
 * lists by index, skipping the null holes that teardown leaves. Destroy only queues ids, and
 * RunEndOfFrame carries the requests out, compacts the lists and does a requested reload. Flags on
 * each component record how far it has come, and hooks may re-enter most of these methods, so
 * flags are set before the hook they guard.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace lf {
namespace {

using IdMap = std::vector<std::pair<ObjectId, Object*>>;

// Orders by index, then generation, so {3,9} comes before {4,1}. SortCopyMap and FindCopy must
// share this order, or the binary search misses entries.
bool IdLess(ObjectId a, ObjectId b) { return a.index != b.index ? a.index < b.index : a.generation < b.generation; }

// Points references that name something inside the template at the matching copy.
// The copy of `original` in a map sorted by template id, or null.
Object* FindCopy(const IdMap& sortedMap, ObjectId original) {
  auto it = std::lower_bound(sortedMap.begin(), sortedMap.end(), original,
                             [](const IdMap::value_type& entry, ObjectId id) { return IdLess(entry.first, id); });
  // lower_bound gives the first id not below the wanted one, which may be another: with indices 4
  // and 9 in the map, looking for 7 lands on 9 and must return null.
  return it != sortedMap.end() && it->first == original ? it->second : nullptr;
}

// Points references that name something inside the template at the matching copy.
class RemapVisitor final : public RefOnlyVisitor {
 public:
  explicit RemapVisitor(const IdMap& sortedMap) : map_(sortedMap) {}
  using RefOnlyVisitor::Visit;
  void Visit(const FieldInfo&, RefAccess ref) override {
    // A reference to something outside the copied trees has no entry and keeps its target.
    if (Object* copy = FindCopy(map_, *ref.id)) *ref.id = copy->Id();
  }

 private:
  const IdMap& map_;
};

}  // namespace

Scene::Scene() = default;

// Unloading here lets the teardown hooks run while the scene's lists still exist.
Scene::~Scene() { Unload(); }

// ---- creation --------------------------------------------------------------------------

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  assert((!parent || parent->scene_ == this) && "Scene::CreateObject: parent belongs to another scene");
  // The constructor is private and open to Scene as a friend; make_unique could not call it.
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  raw->scene_ = this;
  GameObject::Attach(std::move(object), parent, this);
  return raw;
}

// Joins the frame lists before the component is awake; RunUpdate and RunLateUpdate pass over it
// until it has started. The hook mask is read here, once per registration.
void Scene::Register(Component* c) {
  components_.Add(c);
  unsigned hooks = c->FrameHooks();
  if (hooks & Component::kUpdateHook) updates_.Add(c);
  if (hooks & Component::kLateUpdateHook) lateUpdates_.Add(c);
  if (batchDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (!c->gameObject().ActiveInHierarchy()) return;  // wakes when its object is activated
  AwakeComponent(c);
  if (!c->destroyed_) EnableComponent(c);
}

// Batches nest, and only the outermost close wakes anything. Instantiate with a pose goes to depth
// 2, and the inner close leaves 1, so nothing wakes until the pose is set.
void Scene::CloseBatch() {
  assert(batchDepth_ > 0 && "Scene::CloseBatch without OpenBatch");
  if (--batchDepth_ > 0) return;
  // Awake may create further objects (outside any batch now): they wake at once and are
  // not part of this list.
  std::vector<Component*> batch;
  batch.swap(pendingAwake_);
  for (Component*& c : batch) {
    // Null entries were dropped by a teardown before the batch closed. A component of an inactive
    // object is passed over and wakes when that object is activated.
    if (!c || c->destroyed_ || c->awake_ || !c->gameObject().ActiveInHierarchy()) continue;
    AwakeComponent(c);
    if (!c->destroyed_) EnableComponent(c);
  }
  // Hand the buffer back for the next batch, unless a hook has started filling a new one.
  if (pendingAwake_.empty()) {
    // clear keeps the capacity, so later batches can fill the same buffer without allocating.
    batch.clear();
    pendingAwake_.swap(batch);
  }
}

void Scene::AwakeComponent(Component* c) {
  // A component refused by Runs stays un-awake, and EnableComponent then refuses it too.
  if (c->awake_ || !Runs(c)) return;
  c->awake_ = true;
  c->Awake();
}

void Scene::EnableComponent(Component* c) {
  if (c->onEnableCalled_ || !c->awake_ || !c->enabled_ || c->destroyed_) return;
  if (!c->gameObject().ActiveInHierarchy()) return;
  // Set before the hook, so that an OnEnable that disables its own component still gets the
  // matching OnDisable. QueueStart runs even then; RunStart checks the flag again.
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
  // The place lets DropFromLists clear this entry without a search. It holds because entries are
  // nulled, not erased, until the whole queue is cleared.
  c->startPlace_ = static_cast<uint32_t>(startQueue_.size());
  startQueue_.push_back(c);
}

// Copies an object, then its components, then its children, noting each original's id beside its
// copy. The result belongs to no scene, and its references still name the template until
// RemapCopies runs.
std::unique_ptr<GameObject> Scene::CopyTree(const GameObject& src) {
  auto dst = std::unique_ptr<GameObject>(new GameObject(src.name_));
  dst->layer_ = src.layer_;
  dst->activeSelf_ = src.activeSelf_;
  dst->transform_.SetLocalPose(src.transform_.LocalPosition(), src.transform_.LocalRotation());
  dst->transform_.SetLocalScale(src.transform_.LocalScale());
  copyMap_.emplace_back(src.Id(), dst.get());
  dst->components_.reserve(src.components_.size());
  for (auto& c : src.components_) {
    std::unique_ptr<Component> copy = c->Clone();
    copy->owner_ = dst.get();
    copyMap_.emplace_back(c->Id(), copy.get());
    copies_.push_back(copy.get());
    dst->components_.push_back(std::move(copy));
  }
  dst->children_.Reserve(src.children_.Count());
  for (size_t i = 0; i < src.children_.Size(); ++i)
    if (const GameObject* child = src.children_[i].get()) GameObject::Attach(CopyTree(*child), dst.get(), nullptr);
  return dst;
}

void Scene::SortCopyMap() {
  std::sort(copyMap_.begin(), copyMap_.end(),
            [](const IdMap::value_type& a, const IdMap::value_type& b) { return IdLess(a.first, b.first); });
}

// Runs after the whole copy and the sort, since the first component may refer to the last child.
void Scene::RemapCopies() {
  RemapVisitor remap(copyMap_);
  for (Component* c : copies_) c->VisitFields(remap);
}

// Both callers hold a batch open, so Register runs no hooks that could change the lists walked
// here. Fresh copies have no holes among their children, so no null check is needed.
void Scene::Enter(GameObject& object, bool registerComponents) {
  object.scene_ = this;
  if (registerComponents)
    for (auto& c : object.components_) Register(c.get());
  for (size_t i = 0; i < object.children_.Size(); ++i) Enter(*object.children_[i], registerComponents);
}

GameObject* Scene::Instantiate(const GameObject& templ, GameObject* parent) {
  assert((!parent || parent->scene_ == this) && "Scene::Instantiate: parent belongs to another scene");
  copyMap_.clear();
  copies_.clear();
  // Deep copy, depth first in the template's order, dormant until the batch closes.
  std::unique_ptr<GameObject> root = CopyTree(templ);
  SortCopyMap();
  RemapCopies();
  // Awake may copy templates too: the buffers are free again before the batch closes.
  copyMap_.clear();
  copies_.clear();

  GameObject* raw = root.get();
  GameObject::Attach(std::move(root), parent, this);
  // The copy keeps the template's local pose, so its world pose depends on the parent it has just
  // been given.
  raw->transform_.MarkWorldDirty();

  // Registration in creation order: the order the copies were made.
  OpenBatch();
  Enter(*raw, true);
  CloseBatch();
  return raw;
}

// Copies several trees through one map, so references from one tree into another are remapped too.
// Components register in creationOrder, not tree order: for trees holding a and b and the order
// {b, a}, b wakes first. That is why Enter is told not to register them.
void Scene::InstantiateRoots(std::span<const GameObject* const> trees, std::span<const Component* const> creationOrder) {
  copyMap_.clear();
  copies_.clear();
  OpenBatch();
  for (const GameObject* tree : trees) {
    std::unique_ptr<GameObject> root = CopyTree(*tree);
    GameObject* raw = root.get();
    GameObject::Attach(std::move(root), nullptr, this);
    raw->transform_.MarkWorldDirty();
    Enter(*raw, false);
  }
  SortCopyMap();
  RemapCopies();
  assert(creationOrder.size() == copies_.size() &&
         "Scene::InstantiateRoots: the creation order must name every component once");
  for (const Component* original : creationOrder) {
    auto* copy = static_cast<Component*>(FindCopy(copyMap_, original->Id()));
    assert(copy && "Scene::InstantiateRoots: the creation order names a component outside the trees");
    if (copy) Register(copy);
  }
  copyMap_.clear();
  copies_.clear();
  CloseBatch();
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
  // The queue holds ids, so an object freed before the end of the frame is found as null instead
  // of through a dangling pointer.
  pendingDestroy_.push_back(object->Id());
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // A component has no pending flag and may be queued twice; RunEndOfFrame ignores the second
  // entry because its id no longer resolves.
  pendingComponentDestroy_.push_back(component->Id());
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  assert(object->scene_ == this && "Scene::DestroyImmediate: the object is not in this scene");
  DestroyNow(object);
}

// OnDisable comes first, while connections and routines still exist. destroyed_ is set before
// OnDestroy, so a repeated call from that hook returns at once. A component that never woke gets
// no OnDestroy.
void Scene::TearDownComponent(Component* c) {
  if (c->destroyed_) return;
  DisableComponent(c);
  routines_.StopAll(c);
  c->destroyed_ = true;
  c->connections_.Clear();
  if (c->awake_) c->OnDestroy();
  DropFromLists(c);
}

void Scene::TearDown(GameObject* object) {
  object->destroyPending_ = true;
  object->tearingDown_ = true;
  // Hooks may destroy siblings or change the lists being walked: walk snapshots by id, kept
  // on a stack that nested teardowns extend past this one's part.
  size_t start = teardownIds_.size();
  for (auto& c : object->components_) teardownIds_.push_back(c->Id());
  for (size_t i = start; i < teardownIds_.size(); ++i)
    if (auto* c = static_cast<Component*>(Object::Find(teardownIds_[i]))) TearDownComponent(c);
  teardownIds_.resize(start);
  // Children are listed after the component hooks have run, so the list reflects what those hooks
  // added or removed.
  for (size_t i = 0; i < object->children_.Size(); ++i)
    if (GameObject* child = object->children_[i].get()) teardownIds_.push_back(child->Id());
  for (size_t i = start; i < teardownIds_.size(); ++i)
    if (auto* child = static_cast<GameObject*>(Object::Find(teardownIds_[i])); child && !child->tearingDown_)
      TearDown(child);
  teardownIds_.resize(start);
}

void Scene::DestroyNow(GameObject* object) {
  // Inside a teardown of this object or an ancestor: that teardown frees it when it ends.
  for (const GameObject* o = object; o; o = o->parent_)
    if (o->tearingDown_) return;
  ObjectId id = object->Id();
  TearDown(object);
  if (Object::Find(id) != object) return;
  // Frees the object with its children and components at the end of this scope, after every hook
  // of the subtree has run.
  std::unique_ptr<GameObject> doomed = object->DetachFromParent();
}

void Scene::DropFromLists(Component* c) {
  if (ComponentList::Contains(*c)) components_.Remove(*c);
  if (UpdateList::Contains(*c)) updates_.Remove(*c);
  if (LateUpdateList::Contains(*c)) lateUpdates_.Remove(*c);
  if (c->startQueued_) {
    // Nulling keeps the other places valid: dropping b from [a, b, c] leaves c at place 2, and a
    // RunStart under way does not lose its position.
    startQueue_[c->startPlace_] = nullptr;
    c->startQueued_ = false;
  }
  if (!pendingAwake_.empty()) std::replace(pendingAwake_.begin(), pendingAwake_.end(), c, static_cast<Component*>(nullptr));
}

// Called once the frame's loops are over; moving entries during an index walk would skip or repeat
// components.
void Scene::CompactLists() {
  components_.CompactIfSparse();
  updates_.CompactIfSparse();
  lateUpdates_.CompactIfSparse();
}

// ---- load ------------------------------------------------------------------------------

void Scene::Load(Recipe recipe) {
  Unload();
  recipe_ = std::move(recipe);
  Build();
}

// The recipe is kept, so a reload runs it again. onLoaded comes after the batch's Awake and
// OnEnable but before any Start queued by them.
void Scene::Build() {
  OpenBatch();
  if (recipe_) recipe_(*this);
  CloseBatch();
  if (onLoaded) onLoaded(*this);
}

void Scene::Unload() {
  // An empty scene returns before onUnloading, so destroying a scene already unloaded does not
  // announce it twice.
  if (roots_.Empty() && components_.Empty()) return;
  if (onUnloading) onUnloading(*this);
  // Teardown in creation order; a hook that destroys something already torn down is harmless.
  while (RootCount() > 0) DestroyNow(Root(0));
  // Cleared after the teardown, because its hooks may have queued more work.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  startQueue_.clear();
  pendingAwake_.clear();
  components_.Clear();
  updates_.Clear();
  lateUpdates_.Clear();
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (size_t i = 0; i < RootCount(); ++i) {
    GameObject* root = Root(i);
    // Roots may share a name. For "Road/Chunk 7", a "Road" without that child is passed over and
    // the next "Road" is tried.
    if (root->name_ != rootName) continue;
    if (slash == std::string_view::npos) return root;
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
    // Cleared before the checks, so a component disabled before its Start can be queued again when
    // next enabled.
    c->startQueued_ = false;
    if (c->started_ || !c->onEnableCalled_ || !Runs(c)) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

// The size is read afresh each turn, so the list may grow during the walk; a component registered
// by an Update has not started and is skipped.
void Scene::RunUpdate() {
  for (size_t i = 0; i < updates_.Size(); ++i) {
    Component* c = updates_[i];
    if (c && c->started_ && c->onEnableCalled_ && Runs(c)) c->Update();
  }
}

void Scene::RunRoutines(float dt) {
  if (!editMode_) routines_.ResumeAll(dt);
}

// With Start run again before this step, a component spawned in Update can get LateUpdate in the
// same frame, yet its first Update in the next.
void Scene::RunLateUpdate() {
  for (size_t i = 0; i < lateUpdates_.Size(); ++i) {
    Component* c = lateUpdates_[i];
    if (c && c->started_ && c->onEnableCalled_ && Runs(c)) c->LateUpdate();
  }
}

void Scene::RunEndOfFrame() {
  // Teardown hooks may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<ObjectId>& batch = destroyBatch_;
    batch.clear();
    // Swapping leaves the pending list empty for requests made by hooks, which the next turn of
    // the loop picks up.
    batch.swap(pendingComponentDestroy_);
    for (ObjectId id : batch) {
      auto* c = static_cast<Component*>(Object::Find(id));
      if (!c || c->destroyed_) continue;
      GameObject* owner = c->owner_;
      TearDownComponent(c);
      // Searched after the teardown, since its hooks may have added to the owner's components.
      auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it != owner->components_.end()) owner->components_.erase(it);
    }
    batch.clear();
    batch.swap(pendingDestroy_);
    // When a parent and its child are both queued, freeing the parent frees the child, whose id
    // then resolves to null.
    for (ObjectId id : batch)
      if (auto* o = static_cast<GameObject*>(Object::Find(id))) DestroyNow(o);
    batch.clear();
  }
  CompactLists();
  if (reloadRequested_) {
    // Cleared first, so a reload requested while unloading or building is kept for the next end of
    // frame.
    reloadRequested_ = false;
    Unload();
    Build();
  }
}

void Scene::RunApplicationQuit() {
  for (size_t i = 0; i < components_.Size(); ++i)
    if (Component* c = components_[i]; c && c->awake_) c->OnApplicationQuit();
}

}  // namespace lf
