#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Notification.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

class Quiet : public Component {
  LF_COMPONENT(Quiet)
};

class Stepper : public Component {
  LF_COMPONENT(Stepper)
 public:
  void Update() override {}
};

class LateStepper : public Component {
  LF_COMPONENT(LateStepper)
 public:
  void LateUpdate() override {}
};

// Inherits its base's Update: still called.
class SubStepper : public Stepper {
  LF_COMPONENT(SubStepper)
};

// Named only through its base, and adding a hook the base lacks.
class UnnamedLateQuiet : public Quiet {
 public:
  void LateUpdate() override {}
};

class Shape : public Component {
 public:
  virtual float Area() const = 0;
};

class Square final : public Shape {
  LF_COMPONENT(Square)
 public:
  float Area() const override { return 1.0f; }
};

TEST(Component, FrameHooksNameOnlyWhatTheClassOverrides) {
  struct Case {
    const char* name;
    std::unique_ptr<Component> component;
    unsigned hooks;
  };
  // FrameHooks may report too much but must not miss a hook. The subclass without the macro
  // overrides only LateUpdate, yet reports both, since reporting just its base's answer of none
  // would lose its LateUpdate.
  Case cases[] = {
      {"no hooks", std::make_unique<Quiet>(), 0},
      {"Update", std::make_unique<Stepper>(), Component::kUpdateHook},
      {"LateUpdate", std::make_unique<LateStepper>(), Component::kLateUpdateHook},
      {"inherited Update", std::make_unique<SubStepper>(), Component::kUpdateHook},
      {"subclass without the macro", std::make_unique<UnnamedLateQuiet>(),
       Component::kUpdateHook | Component::kLateUpdateHook},
  };
  for (const Case& c : cases) EXPECT_EQ(c.component->FrameHooks(), c.hooks) << c.name;
}

TEST(Component, ComponentCastFollowsTheClassTree) {
  SubStepper sub;
  Square square;
  UnnamedLateQuiet unnamed;
  // Casts start from a Component pointer, so the answer has to come from the object and not from
  // the static type.
  Component* c = &sub;
  EXPECT_EQ(ComponentCast<SubStepper>(c), &sub);
  EXPECT_EQ(ComponentCast<Stepper>(c), &sub) << "a base finds the derived class";
  EXPECT_EQ(ComponentCast<Component>(c), &sub);
  EXPECT_EQ(ComponentCast<Quiet>(c), nullptr);
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(&square)), &square) << "an abstract base without the macro";
  EXPECT_EQ(ComponentCast<Square>(static_cast<Component*>(&sub)), nullptr);
  EXPECT_EQ(ComponentCast<Quiet>(static_cast<Component*>(&unnamed)), &unnamed);
  // A class without the macro can still be the target of a cast, and the test for it must not
  // depend on its base's name.
  EXPECT_EQ(ComponentCast<UnnamedLateQuiet>(static_cast<Component*>(&unnamed)), &unnamed);
  // Null passes through as null, so callers need no check before casting.
  EXPECT_EQ(ComponentCast<Stepper>(static_cast<Component*>(nullptr)), nullptr);
}

// Rings its bell when it is disabled and when it is destroyed.
class Bell : public Component {
  LF_COMPONENT(Bell)
 public:
  void OnDisable() override { ring.Raise("disable"); }
  void OnDestroy() override { ring.Raise("destroy"); }
  Notification<const char*> ring;
};

// Listens to a bell from Awake and never lets go of it by hand.
class Ear : public Component {
  LF_COMPONENT(Ear)
 public:
  void Awake() override {
    if (bell) Own(bell->ring.Add([this](const char* what) { log->push_back(what); }));
  }
  Bell* bell = nullptr;
  std::vector<std::string>* log = nullptr;  // outlives the ear, so it can be read after
};

class ComponentConnectionsTest : public ::testing::Test {
 protected:
  // Both components exist before either wakes; the ear listens to `bell`.
  GameObject* AddObject(const char* name, bool earFirst, Bell* bell = nullptr) {
    GameObject* object = scene.CreateObject(name);
    object->SetActive(false);
    Ear* ear = earFirst ? object->AddComponent<Ear>() : nullptr;
    Bell* own = object->AddComponent<Bell>();
    if (!ear) ear = object->AddComponent<Ear>();
    ear->bell = bell ? bell : own;
    ear->log = &heard;
    object->SetActive(true);
    return object;
  }
  Scene scene;
  std::vector<std::string> heard;
};

// An object's components go down in the order they were added, and are freed together after.
// An ear torn down before its bell must not hear the bell's teardown, though it is not yet
// freed; one torn down after hears all of it.
TEST_F(ComponentConnectionsTest, TeardownDropsTheConnectionsAComponentOwns) {
  struct Case {
    const char* name;
    bool earFirst;
    std::vector<std::string> heard;
  };
  for (const Case& c : {Case{"ear before its bell", true, {}},
                        Case{"ear after its bell", false, {"disable", "destroy"}}}) {
    heard.clear();
    GameObject* object = AddObject("Object", c.earFirst);
    EXPECT_EQ(object->GetComponent<Ear>()->OwnedConnectionCount(), 1u) << c.name;
    scene.DestroyImmediate(object);
    EXPECT_EQ(heard, c.heard) << c.name;
  }
}

TEST_F(ComponentConnectionsTest, AConnectionToABellAlreadyFreedIsHarmless) {
  GameObject* belfry = AddObject("Belfry", false);
  GameObject* listener = AddObject("Listener", true, belfry->GetComponent<Bell>());
  scene.DestroyImmediate(belfry);  // the bell's list goes; the listener's connection stays
  EXPECT_EQ(heard, (std::vector<std::string>{"disable", "disable", "destroy", "destroy"}))
      << "the belfry's own ear, then the listener's";
  scene.DestroyImmediate(listener);  // the sanitizers see any use of the list freed
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ComponentConnectionsTest, AClonedComponentStartsWithoutConnections) {
  Notification<const char*> ring;
  auto templ = GameObject::CreateDetached("Template");
  Ear* ear = templ->AddComponent<Ear>();
  ear->log = &heard;
  ear->Own(ring.Add([this](const char* what) { heard.push_back(std::string("template ") + what); }));
  GameObject* copy = scene.Instantiate(*templ);
  EXPECT_EQ(copy->GetComponent<Ear>()->OwnedConnectionCount(), 0u);
  ring.Raise("rings");
  EXPECT_EQ(heard, (std::vector<std::string>{"template rings"}));
}

}  // namespace
}  // namespace lf
