#pragma once
// Scene: the live object trees, the lifecycle calls of their components in frame order, and
// scene load and reload. A scene is made from a recipe that can be run again: a function in
// tests, the content loader's scene file in the game.
//
// A frame costs what its components do, not how many there are: Update and LateUpdate walk
// lists of only the components whose class overrides them, and every list of the scene (and
// an object's children) takes an item out in O(1), closing the holes later in one pass.
//
// The scene also keeps, per component type, the list of those enabled and active in it (see
// EnabledList): what the renderer and the UI draw, and how the one manager of a kind is found.
#include <cassert>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Types.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"

namespace lf {

class Scene {
 public:
  using Recipe = std::function<void(Scene&)>;

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Tears down what is there, then runs the recipe: every object it makes is created first,
  // and only then do the Awake and OnEnable of all of them run, in creation order.
  void Load(Recipe recipe);
  // Asks for a reload at the end of this frame (step 7): everything is torn down, then the
  // same recipe runs again.
  void RequestReload() { reloadRequested_ = true; }
  bool ReloadRequested() const { return reloadRequested_; }
  // Tears every object down now (teardown hooks run).
  void Unload();

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of `templ` placed at a world pose under `parent`; references inside the
  // template point into the copy. Awake and OnEnable of the copy run before this returns.
  GameObject* Instantiate(const GameObject& templ, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // As above, keeping the template's local pose under `parent`.
  GameObject* Instantiate(const GameObject& templ, GameObject* parent = nullptr);
  // Copies of `trees` made roots of this scene, in order, as one batch: references between
  // the trees point into the copies, and the copies' components are taken in (and awoken) in
  // `creationOrder`, which names every component of the trees once: a recipe that built the
  // trees keeps the order it made their components in.
  void InstantiateRoots(std::span<const GameObject* const> trees, std::span<const Component* const> creationOrder);

  // Destroys at the end of the frame (step 7); children go with it; teardown runs once.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys now; safe to call from inside a lifecycle hook.
  void DestroyImmediate(GameObject* object);

  size_t RootCount() const {
    roots_.Compact();
    return roots_.Size();
  }
  GameObject* Root(size_t i) const {
    roots_.Compact();
    return roots_[i].get();
  }
  // By path from a root: "Road/Chunk 7/Enemy".
  GameObject* Find(std::string_view path) const;

  // Components in creation order (may hold nulls for destroyed ones).
  const std::vector<Component*>& Components() const { return components_.Positions(); }
  RoutineScheduler& Routines() { return routines_; }

  // The components of type T enabled and active in this scene, in the order they were enabled
  // (a T lists itself: see EnabledList).
  template <class T>
  const std::vector<T*>& Enabled() const {
    return EnabledListOf<T>().Items();
  }
  // The one enabled T of this scene, or null when there is none: the way to find what a scene
  // has one of (its render settings, a game's managers). Several enabled at once is a mistake
  // (with asserts off, the first enabled one is returned).
  template <class T>
  T* One() const {
    const std::vector<T*>& items = Enabled<T>();
    assert(items.size() <= 1 && "Scene::One: several components of the type are enabled; use Enabled<T>() for many");
    return items.empty() ? nullptr : items.front();
  }

  // Edit mode: only components that RunsInEditMode() get Update; routines and LateUpdate
  // do not run.
  bool EditMode() const { return editMode_; }
  void SetEditMode(bool on) { editMode_ = on; }

  // The frame steps of the engine loop (see Engine).
  void RunStart();
  void RunUpdate();
  void RunRoutines(float dt);
  void RunLateUpdate();
  void RunEndOfFrame();  // destroys, then a requested reload
  void RunApplicationQuit();

  // The scene the engine runs (null when there is no engine); SceneLoader-style callers reach
  // it without a reference chain.
  static Scene* Active() { return Runtime::Service<ActiveScene>().scene; }
  static void SetActive(Scene* scene) { Runtime::Service<ActiveScene>().scene = scene; }

  // Called with the scene after a load or reload has created and awoken everything.
  std::function<void(Scene&)> onLoaded;
  // Called just before the scene's objects are torn down for an unload or reload.
  std::function<void(Scene&)> onUnloading;

 private:
  friend class GameObject;
  friend class Component;
  template <class>
  friend class EnabledList;

  // The scene's list of T, made on first use.
  template <class T>
  EnabledList<T>& EnabledListOf() const {
    size_t slot = EnabledList<T>::TypeSlot();
    if (slot >= enabledLists_.size()) enabledLists_.resize(slot + 1);
    std::unique_ptr<EnabledListBase>& list = enabledLists_[slot];
    if (!list) list = std::make_unique<EnabledList<T>>();
    return static_cast<EnabledList<T>&>(*list);
  }

  // Creation batches: while open, Awake and OnEnable wait until the batch closes.
  void OpenBatch() { ++batchDepth_; }
  void CloseBatch();
  void Register(Component* c);
  void AwakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void TearDown(GameObject* object);
  void TearDownComponent(Component* c);
  void QueueStart(Component* c);
  void DropFromLists(Component* c);
  bool Runs(const Component* c) const { return !editMode_ || c->RunsInEditMode(); }
  void DestroyNow(GameObject* object);
  void CompactLists();
  // Runs the recipe in one batch.
  void Build();
  // Copying a template: a dormant deep copy that records each original's copy in copyMap_
  // (then sorted by SortCopyMap) and each copied component in copies_.
  std::unique_ptr<GameObject> CopyTree(const GameObject& src);
  void SortCopyMap();
  void RemapCopies();
  // Makes a copied tree part of the scene, registering its components depth first if asked.
  void Enter(GameObject& object, bool registerComponents);

  using ComponentList = StableList<Component*, &Component::allPlace_>;
  using UpdateList = StableList<Component*, &Component::updatePlace_>;
  using LateUpdateList = StableList<Component*, &Component::latePlace_>;

  mutable GameObject::ChildList roots_;  // closes its holes when next read, as children do
  ComponentList components_;
  UpdateList updates_;         // components whose class overrides Update, in creation order
  LateUpdateList lateUpdates_;  // ... LateUpdate
  std::vector<Component*> startQueue_;
  std::vector<Component*> pendingAwake_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ObjectId> pendingComponentDestroy_;
  // Reused buffers, so that copying a template or ending a frame allocates nothing once warm.
  std::vector<std::pair<ObjectId, Object*>> copyMap_;  // template id -> its copy, sorted
  std::vector<Component*> copies_;
  std::vector<ObjectId> destroyBatch_;
  std::vector<ObjectId> teardownIds_;  // a stack: each teardown uses the part past its start
  RoutineScheduler routines_;
  // By EnabledList<T>::TypeSlot(); read access makes a list, hence mutable.
  mutable std::vector<std::unique_ptr<EnabledListBase>> enabledLists_;
  Recipe recipe_;
  int batchDepth_ = 0;
  bool reloadRequested_ = false;
  bool editMode_ = false;
  struct ActiveScene {
    Scene* scene = nullptr;
  };
};

// Asks the active scene to reload at the end of the frame; does nothing without one.
inline void ReloadScene() {
  if (Scene* s = Scene::Active()) s->RequestReload();
}

}  // namespace lf
