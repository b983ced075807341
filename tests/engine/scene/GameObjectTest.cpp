/*
 * Checks that an object's child list keeps its order while children are destroyed, moved away or
 * added. Removal can leave a hole that is closed when the list is next read, so indices shift
 * between calls and the tests mostly compare names.
 */
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace lf {
namespace {

using ::testing::ElementsAre;

class GameObjectTest : public ::testing::Test {
 protected:
  void TearDown() override { scene.Unload(); }
  GameObject* MakeChildren(int count) {
    GameObject* parent = scene.CreateObject("Parent");
    for (int i = 0; i < count; ++i) scene.CreateObject("C" + std::to_string(i), parent);
    return parent;
  }
  static std::vector<std::string> ChildNames(const GameObject& o) {
    std::vector<std::string> names;
    for (size_t i = 0; i < o.ChildCount(); ++i) names.push_back(o.Child(i)->Name());
    return names;
  }
  Engine engine;
  // Refers into engine, so it has to be declared after it: members are initialised in order.
  Scene& scene = engine.scene();
};

TEST_F(GameObjectTest, ChildrenLeavingKeepTheOthersInOrder) {
  GameObject* parent = MakeChildren(5);
  scene.DestroyImmediate(parent->Child(1));
  scene.Destroy(parent->Child(3));  // "C4" now: the list closed its hole when read
  // Carries out the deferred Destroy; the DestroyImmediate above needed no frame.
  engine.Frame(1.0f / 60);
  EXPECT_THAT(ChildNames(*parent), ElementsAre("C0", "C2", "C3"));
  EXPECT_EQ(parent->Find("C3"), parent->Child(2));
  EXPECT_EQ(parent->Find("C1"), nullptr);
}

TEST_F(GameObjectTest, ReparentingMovesAChildToTheEndOfItsNewParent) {
  GameObject* parent = MakeChildren(3);
  GameObject* other = MakeChildren(2);
  parent->Child(0)->SetParent(other);
  EXPECT_THAT(ChildNames(*parent), ElementsAre("C1", "C2"));
  // Sibling names need not be unique: the arrival shares its name with the first child.
  EXPECT_THAT(ChildNames(*other), ElementsAre("C0", "C1", "C0"));
  other->Child(2)->SetParent(nullptr);
  EXPECT_EQ(scene.Root(scene.RootCount() - 1)->Name(), "C0") << "a new root goes last";
  // Both roots are called Parent, but only the first still has a C2.
  EXPECT_EQ(scene.Find("Parent/C2"), parent->Child(1));
}

TEST_F(GameObjectTest, ManySpawnsAndDestroysUnderOneParentLeaveTheLiveOnesInOrder) {
  GameObject* parent = scene.CreateObject("Parent");
  std::vector<std::string> expected;
  // Keeps every fifth child, 60 of 300, and destroys the rest as soon as they are made.
  for (int i = 0; i < 300; ++i) {
    GameObject* child = scene.CreateObject("S" + std::to_string(i), parent);
    if (i % 5 == 0)
      expected.push_back(child->Name());
    else
      scene.DestroyImmediate(child);
  }
  EXPECT_EQ(ChildNames(*parent), expected);
}

}  // namespace
}  // namespace lf
