/*
 * Runs a whole engine and scene and checks the order of lifecycle hooks by reading the shared log
 * that Recorder components fill. A test builds objects, mostly in a recipe passed to Load, steps
 * frames with Engine::Frame and compares TakeLog with the expected entries. TakeLog also empties
 * the log, so calling it between steps limits the next comparison to what happened since. Lambdas
 * given to onUpdate create or destroy objects in the middle of a frame, and ObjectRef shows
 * whether an object still exists.
 */
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;

constexpr float kDt = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
 protected:
  // Both the clock and the log are shared by the tests of one process. Unloading in TearDown
  // writes more teardown entries, so the log has to be emptied here before a test compares it.
  void SetUp() override {
    Time::Reset();
    TakeLog();
  }
  void TearDown() override { engine.scene().Unload(); }
  Engine engine;
  // Must stay below engine: members are initialized in the order they are declared, and this one
  // binds to the engine's scene.
  Scene& scene = engine.scene();
};

TEST_F(SceneTest, LoadCreatesAllBeforeAnyAwakeAndStartsBeforeFirstUpdate) {
  scene.Load([](Scene& s) {
    AddRecorded(s, "A");
    AddRecorded(s, "B");
    EXPECT_TRUE(Log().empty()) << "no hook may run while the recipe is still creating";
  });
  // Loading goes object by object, with A's Awake and OnEnable before B's, while a frame goes
  // phase by phase: both Starts, then both Updates, then both LateUpdates.
  EXPECT_THAT(TakeLog(), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
  engine.Frame(kDt);
  EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(SceneTest, ComponentCreatedDuringUpdateStartsAndLateUpdatesThatFrameAndUpdatesNext) {
  scene.Load([](Scene& s) {
    AddRecorded(s, "Spawner")->onUpdate = [](Recorder& r) {
      // True in the first frame only, so the second frame spawns nothing and shows Late in its
      // normal place.
      if (Time::FrameCount() == 1) AddRecorded(r.scene(), "Late");
    };
  });
  TakeLog();
  engine.Frame(kDt);
  // Late wakes inside the Spawner's Update call. Its Start still comes before the LateUpdate
  // phase, but the running Update phase does not reach it.
  EXPECT_THAT(TakeLog(), ElementsAre("Spawner.Start", "Spawner.Update", "Late.Awake", "Late.OnEnable", "Late.Start",
                                     "Spawner.LateUpdate", "Late.LateUpdate"));
  engine.Frame(kDt);
  EXPECT_THAT(TakeLog(), ElementsAre("Spawner.Update", "Late.Update", "Spawner.LateUpdate", "Late.LateUpdate"));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildrenOnce) {
  ObjectRef parentRef, childRef;
  scene.Load([&](Scene& s) {
    Recorder* parent = AddRecorded(s, "P");
    Recorder* child = AddRecorded(s, "C", &parent->gameObject());
    parentRef = &parent->gameObject();
    childRef = &child->gameObject();
    // The refs are captured by reference and read only when the frame runs, long after the recipe
    // has returned.
    AddRecorded(s, "Killer")->onUpdate = [&](Recorder& r) {
      r.scene().Destroy(parentRef.Get());
      r.scene().Destroy(parentRef.Get());  // a second request changes nothing
      EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    };
  });
  engine.Frame(kDt);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  std::vector<std::string> log = TakeLog();
  // One OnDestroy for P despite two requests, and one for C, which was never named in a request
  // and goes with its parent.
  EXPECT_EQ(std::count(log.begin(), log.end(), "P.OnDestroy"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "C.OnDestroy"), 1);
  EXPECT_EQ(scene.Find("P"), nullptr);
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateSkipsTheVictimSafely) {
  ObjectRef victim;
  scene.Load([&](Scene& s) {
    // Killer is created before Victim, so it updates first and Victim's turn is still ahead when
    // it disappears. That is why no Victim.Update is expected.
    AddRecorded(s, "Killer")->onUpdate = [&](Recorder& r) { r.scene().DestroyImmediate(victim.Get()); };
    victim = &AddRecorded(s, "Victim")->gameObject();
  });
  engine.Frame(kDt);
  std::vector<std::string> log = TakeLog();
  EXPECT_FALSE(victim);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Victim.Update"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Victim.OnDestroy"), 1);
  // Killer's lambda runs again here too, now with an empty ref, so DestroyImmediate also has to
  // cope with a victim that is already gone.
  engine.Frame(kDt);  // the emptied slot in the update list must be harmless
}

// Teardown hooks that destroy what is being torn down, at once.
class Wrecker : public Component {
  LF_COMPONENT(Wrecker)
 public:
  // A ref rather than a pointer: once the victim is gone, Get gives null and OnDestroy does
  // nothing.
  ObjectRef victim;
  void OnDestroy() override {
    if (GameObject* v = victim.Get()) scene().DestroyImmediate(v);
  }
};

// Destroying P tears down First, whose Wrecker then calls DestroyImmediate from inside that
// teardown. In one case it names P, which is already being torn down; in the other it names
// Second, a child of the same parent.
TEST_F(SceneTest, TeardownHooksMayDestroyTheirParentOrASiblingAtOnce) {
  struct Case {
    const char* name;
    bool victimIsParent;
  };
  for (const Case c : {Case{"child destroys its parent", true}, Case{"component destroys a sibling", false}}) {
    TakeLog();
    GameObject* parent = nullptr;
    scene.Load([&](Scene& s) {
      parent = s.CreateObject("P");
      GameObject* first = s.CreateObject("First", parent);
      GameObject* second = s.CreateObject("Second", parent);
      first->AddComponent<Wrecker>()->victim = c.victimIsParent ? parent : second;
      second->AddComponent<Recorder>();
    });
    scene.DestroyImmediate(parent);
    std::vector<std::string> log = TakeLog();
    // Second can be reached twice, through the Wrecker's call and through P's own teardown, yet
    // its hook may run only once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Second.OnDestroy"), 1) << c.name << ": every teardown runs once";
    EXPECT_EQ(scene.RootCount(), 0u) << c.name;
    // A frame after the nested destroys shows that the scene can still be stepped.
    engine.Frame(kDt);
  }
}

TEST_F(SceneTest, ReloadTearsEverythingDownAndRunsTheRecipeAgain) {
  // The scene keeps the recipe and calls it again on reload, so what it captures by reference has
  // to outlive the frame that reloads.
  int runs = 0;
  scene.Load([&](Scene& s) {
    ++runs;
    AddRecorded(s, "A");
  });
  engine.Frame(kDt);
  TakeLog();
  scene.RequestReload();
  engine.Frame(kDt);
  EXPECT_EQ(runs, 2);
  // The request waits until the frame's Update and LateUpdate are done. The new A is awake at the
  // end of that frame but has no Start yet; that belongs to the next one.
  EXPECT_THAT(TakeLog(), ElementsAre("A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "A.Awake",
                                     "A.OnEnable"));
  EXPECT_EQ(scene.RootCount(), 1u);
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* hidden = nullptr;
  scene.Load([&](Scene& s) {
    hidden = s.CreateObject("Hidden");
    // Set before the component is added, so the recorder never belongs to an active object while
    // the scene loads.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>();
  });
  engine.Frame(kDt);
  EXPECT_TRUE(TakeLog().empty());
  // The hooks run inside SetActive itself; no frame is stepped between the call and the check.
  hidden->SetActive(true);
  EXPECT_THAT(TakeLog(), ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
  hidden->SetActive(false);
  EXPECT_THAT(TakeLog(), ElementsAre("Hidden.OnDisable"));
}

TEST_F(SceneTest, DisabledComponentIsAwokenButNotEnabledOrUpdated) {
  Recorder* r = nullptr;
  scene.Load([&](Scene& s) {
    r = AddRecorded(s, "R");
    r->SetEnabled(false);
  });
  engine.Frame(kDt);
  // Unlike a component on an inactive object, a disabled one on an active object does get Awake.
  // Start is held back until the first frame after it is enabled.
  EXPECT_THAT(TakeLog(), ElementsAre("R.Awake"));
  r->SetEnabled(true);
  engine.Frame(kDt);
  EXPECT_THAT(TakeLog(), ElementsAre("R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"));
}

TEST_F(SceneTest, InstantiateCopiesTreeAndPointsInnerReferencesIntoTheCopy) {
  auto templ = GameObject::CreateDetached("Enemy");
  GameObject* hitbox = templ->AddChild("Hitbox");
  // Without a tag a recorder logs under its object's name, so the copy's entries read Enemy, while
  // the child's read HB.
  auto* rec = templ->AddComponent<Recorder>();
  rec->target = hitbox;
  rec->value = 7;
  GameObject* outside = nullptr;
  auto* hitboxRec = hitbox->AddComponent<Recorder>();
  hitboxRec->tag = "HB";

  scene.Load([&](Scene& s) { outside = s.CreateObject("Outside"); });
  // Outside exists only once the scene is loaded, so the template's outer reference is set here,
  // before the copy is made.
  hitboxRec->target = outside;
  TakeLog();

  GameObject* copy = scene.Instantiate(*templ, Vec3(1, 2, 3), kIdentity);
  EXPECT_THAT(TakeLog(), ElementsAre("Enemy.Awake", "Enemy.OnEnable", "HB.Awake", "HB.OnEnable"));
  auto* copyRec = copy->GetComponent<Recorder>();
  EXPECT_EQ(copyRec->value, 7);
  // The template's target was its own Hitbox, so the copy must point to the Hitbox below itself.
  // Keeping the old pointer would tie the copy to the dormant template.
  EXPECT_EQ(copyRec->target.Get(), copy->Find("Hitbox"));
  EXPECT_NE(copyRec->target.Get(), hitbox);
  EXPECT_EQ(copy->Find("Hitbox")->GetComponent<Recorder>()->target.Get(), outside) << "outer references are kept";
  EXPECT_EQ(copy->transform().Position(), Vec3(1, 2, 3));
  EXPECT_FALSE(rec->IsAwake()) << "the template stays dormant";
}

TEST_F(SceneTest, InstantiateRootsKeepsReferencesAcrossTheTreesAndTakesComponentsInTheOrderGiven) {
  auto first = GameObject::CreateDetached("First");
  auto* early = first->AddComponent<Recorder>();
  early->tag = "early";
  auto second = GameObject::CreateDetached("Second");
  auto* pointer = second->AddComponent<Recorder>();
  pointer->tag = "points";
  pointer->target = first.get();
  // Added to First only after Second has its recorder, so the order early, points, late alternates
  // between the trees. Going tree by tree would give early, late, points instead.
  auto* late = first->AddComponent<Recorder>();
  late->tag = "late";
  std::vector<const GameObject*> trees = {first.get(), second.get()};
  std::vector<const Component*> order = {early, pointer, late};

  scene.Load([&](Scene& s) { s.InstantiateRoots(trees, order); });
  // Awake and OnEnable follow the given component list, and the frame below shows Start, Update
  // and LateUpdate keeping that same order.
  EXPECT_THAT(TakeLog(), ElementsAre("early.Awake", "early.OnEnable", "points.Awake", "points.OnEnable", "late.Awake",
                                     "late.OnEnable"));
  ASSERT_EQ(scene.RootCount(), 2u);
  // Second's target lies in another tree of the same call. It can be pointed at the copy only if
  // references are remapped over all the trees together, not one tree at a time.
  EXPECT_EQ(scene.Root(1)->GetComponent<Recorder>()->target.Get(), scene.Find("First")) << "into the copy";
  engine.Frame(kDt);
  EXPECT_THAT(TakeLog(), ElementsAre("early.Start", "points.Start", "late.Start", "early.Update", "points.Update",
                                     "late.Update", "early.LateUpdate", "points.LateUpdate", "late.LateUpdate"));
  EXPECT_FALSE(early->IsAwake()) << "the trees stay dormant";
}

TEST_F(SceneTest, RefToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
  scene.Load([](Scene& s) { s.CreateObject("First"); });
  ObjectRef first = scene.Find("First");
  scene.DestroyImmediate(first.Get());
  GameObject* second = scene.CreateObject("Second");
  // Second may now occupy the place First left. A ref that went by place alone would find Second
  // here.
  EXPECT_FALSE(first);
  EXPECT_EQ(ObjectRef(second).Get(), second);
}

TEST_F(SceneTest, GetComponentFindsDerivedTypesAndSearchesChildren) {
  struct Special : Recorder {};
  scene.Load([](Scene& s) {
    GameObject* root = s.CreateObject("Root");
    s.CreateObject("Kid", root)->AddComponent<Recorder>();
  });
  GameObject* root = scene.Find("Root");
  // GetComponent looks at the object itself, so the recorder on Kid is found only by the search
  // through children.
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), scene.Find("Root/Kid")->GetComponent<Recorder>());
  scene.Find("Root/Kid")->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true includes inactive objects, which the default search leaves out.
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_NE(static_cast<Component*>(root->AddComponent<Special>()), nullptr);
  EXPECT_NE(root->GetComponent<Recorder>(), nullptr) << "a derived class is found by its base";
}

TEST_F(SceneTest, EditModeStepsOnlyEditModeComponents) {
  struct Tool : Recorder {
    bool RunsInEditMode() const override { return true; }
  };
  // Set before Load, because Awake and OnEnable already run during loading and Game must not
  // receive even those.
  scene.SetEditMode(true);
  scene.Load([](Scene& s) {
    AddRecorded(s, "Game");
    s.CreateObject("Tool")->AddComponent<Tool>();
  });
  engine.Frame(kDt);
  EXPECT_THAT(TakeLog(), ElementsAre("Tool.Awake", "Tool.OnEnable", "Tool.Start", "Tool.Update", "Tool.LateUpdate"));
  // The frame was given kDt, yet the delta that components read stays zero.
  EXPECT_EQ(Time::DeltaTime(), 0.0f) << "no time passes while editing";
}

// Writes only its LateUpdate into the log; the scene keeps it out of the Update list.
class LateOnly : public Component {
  LF_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { Log().push_back(gameObject().Name() + ".LateUpdate"); }
};

TEST_F(SceneTest, ComponentsWithOnlyOneFrameHookKeepTheirPlaceInCreationOrder) {
  scene.Load([](Scene& s) {
    AddRecorded(s, "A");
    s.CreateObject("B")->AddComponent<LateOnly>();
    AddRecorded(s, "C");
  });
  TakeLog();
  engine.Frame(kDt);
  // B has nothing to do in the first two phases, but in LateUpdate it must come between A and C,
  // not after those that run in more phases.
  EXPECT_THAT(TakeLog(), ElementsAre("A.Start", "C.Start", "A.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                                     "C.LateUpdate"));
}

TEST_F(SceneTest, UpdatesKeepCreationOrderThroughManyDestroysAndSpawns) {
  std::vector<GameObject*> objects;
  scene.Load([&](Scene& s) {
    for (int i = 0; i < 40; ++i) objects.push_back(&AddRecorded(s, "R" + std::to_string(i))->gameObject());
  });
  engine.Frame(kDt);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    // Keeps R0, R4 and so on up to R36, ten objects, and destroys the other thirty. With the three
    // added later, 13 updates are expected.
    if (i % 4 == 0)
      expected.push_back("R" + std::to_string(i) + ".Update");
    else
      scene.Destroy(objects[i]);
  }
  engine.Frame(kDt);  // the destroys happen at its end, and the lists close their holes
  for (int i = 40; i < 43; ++i) {
    // Created after the lists have closed up, so the new objects must follow R36 rather than fill
    // places left by the destroyed ones.
    AddRecorded(scene, "R" + std::to_string(i));
    expected.push_back("R" + std::to_string(i) + ".Update");
  }
  TakeLog();
  engine.Frame(kDt);
  std::vector<std::string> updates;
  for (const std::string& line : TakeLog())
    if (line.ends_with(".Update")) updates.push_back(line);
  EXPECT_EQ(updates, expected);
}

TEST_F(SceneTest, QuitCallsApplicationQuitThenTearsDown) {
  scene.Load([](Scene& s) { AddRecorded(s, "A"); });
  TakeLog();
  engine.Quit();
  // OnApplicationQuit runs while the component is still enabled. TearDown later unloads a scene
  // that Quit has already torn down.
  EXPECT_THAT(TakeLog(), ElementsAre("A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"));
}

// A component that lists itself while enabled, as the types found with One do.
class Beacon : public Component {
  LF_COMPONENT(Beacon)
 public:
  // The list is reached through the type, not through a scene, so beacons of different scenes
  // share it and One has to tell them apart.
  void OnEnable() override { EnabledList<Beacon>::Add(this); }
  void OnDisable() override { EnabledList<Beacon>::Remove(this); }
  // Repeats the removal OnDisable may have done, so Remove is also called for a component that is
  // no longer listed.
  ~Beacon() override { EnabledList<Beacon>::Remove(this); }
};

TEST_F(SceneTest, OneIsTheSingleEnabledComponentOfItsTypeInThisScene) {
  struct Case {
    const char* name;
    int enabled;   // stay enabled
    int disabled;  // enabled, then disabled
    int destroyed;  // enabled, then destroyed
    int elsewhere;  // enabled in another scene
  };
  const Case cases[] = {
      {"none", 0, 0, 0, 0},
      {"a disabled one is none", 0, 1, 0, 0},
      {"a destroyed one is none", 0, 0, 1, 0},
      {"another scene's is none", 0, 0, 0, 1},
      {"one", 1, 0, 0, 0},
      {"one among the gone and another scene's", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Beacon* expected = nullptr;
    std::vector<Beacon*> disabled;
    std::vector<GameObject*> destroyed;
    scene.Load([&](Scene& s) {
      for (int i = 0; i < c.disabled; ++i) disabled.push_back(s.CreateObject("Off")->AddComponent<Beacon>());
      for (int i = 0; i < c.destroyed; ++i) destroyed.push_back(s.CreateObject("Gone"));
      for (GameObject* o : destroyed) o->AddComponent<Beacon>();
      for (int i = 0; i < c.enabled; ++i) expected = s.CreateObject("On")->AddComponent<Beacon>();
    });
    // Lives for one case only; its beacon leaves the shared list when the scene goes out of scope,
    // before the next case starts.
    Scene other;
    for (int i = 0; i < c.elsewhere; ++i) other.CreateObject("Elsewhere")->AddComponent<Beacon>();
    // Disabling and destroying happen after loading, so these beacons were listed first. In the
    // last case four are listed, then On and Elsewhere remain, and One must return On.
    for (Beacon* b : disabled) b->SetEnabled(false);
    for (GameObject* o : destroyed) scene.DestroyImmediate(o);
    EXPECT_EQ(scene.One<Beacon>(), expected) << c.name;
  }
}

TEST_F(SceneTest, AskingForTheOneWhileSeveralAreEnabledIsAMistake) {
  [[maybe_unused]] Beacon* first = scene.CreateObject("A")->AddComponent<Beacon>();
  scene.CreateObject("B")->AddComponent<Beacon>();
  Beacon* found = nullptr;
  // In a debug build the statement runs in a child process that dies, so found stays null in this
  // one. With NDEBUG it runs here, which is why the value is checked only then.
  EXPECT_DEBUG_DEATH(found = scene.One<Beacon>(), "several");
#ifdef NDEBUG
  EXPECT_EQ(found, first) << "with asserts off, the first enabled one";
#endif
}

}  // namespace
}  // namespace lf::test
