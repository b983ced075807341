/*
 * Checks what the scene learns about a component's class: which frame hooks it needs and whether
 * it can be cast to another class. The small classes below cover the combinations: no hook, one
 * hook, an inherited hook, an abstract base and a subclass that lacks the macro. They are never
 * put in a scene; the tests ask them directly.
 */
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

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

}  // namespace
}  // namespace lf
