/*
 * Checks the per-scene lists of enabled components, which keep the order of enabling. The tests
 * mostly create, toggle and destroy objects, whose lamps join and leave the list through their own
 * hooks, then compare the list with the lamps expected. The fixture's engine supplies one scene,
 * and a second is made where lists must stay apart.
 */
#include "engine/scene/EnabledList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lamp : public Component {
  LF_COMPONENT(Lamp)
 public:
  void OnEnable() override { EnabledList<Lamp>::Add(this); }
  void OnDisable() override { EnabledList<Lamp>::Remove(this); }
  // Covers a lamp that ends while still listed, which would leave a dangling pointer. After
  // OnDisable this is a second removal and must change nothing.
  ~Lamp() override { EnabledList<Lamp>::Remove(this); }
};

class EnabledListTest : public ::testing::Test {
 protected:
  // Ends the scene's lamps while the engine is still whole.
  void TearDown() override { engine.scene().Unload(); }
  Lamp* AddLamp(const char* name) { return engine.scene().CreateObject(name)->AddComponent<Lamp>(); }
  const std::vector<Lamp*>& Listed() { return engine.scene().Enabled<Lamp>(); }
  Engine engine;
};

TEST_F(EnabledListTest, KeepsTheOrderOfEnablingAcrossRemovals) {
  Lamp* a = AddLamp("A");
  Lamp* b = AddLamp("B");
  Lamp* c = AddLamp("C");
  EXPECT_THAT(Listed(), ElementsAre(a, b, c));
  b->SetEnabled(false);
  EXPECT_THAT(Listed(), ElementsAre(a, c));
  // The list goes from a, c to a, c, b; deactivating a's object then leaves c, b.
  b->SetEnabled(true);
  a->gameObject().SetActive(false);
  EXPECT_THAT(Listed(), ElementsAre(c, b)) << "re-enabled goes last";
  engine.scene().DestroyImmediate(&c->gameObject());
  EXPECT_THAT(Listed(), ElementsAre(b));
}

TEST_F(EnabledListTest, AddingTwiceOrRemovingAnUnlistedOneChangesNothing) {
  Lamp* a = AddLamp("A");
  // AddLamp has already listed it through OnEnable, so this is the second add.
  EnabledList<Lamp>::Add(a);
  EXPECT_THAT(Listed(), ElementsAre(a));
  a->SetEnabled(false);
  EnabledList<Lamp>::Remove(a);
  EXPECT_THAT(Listed(), IsEmpty());
}

TEST_F(EnabledListTest, ManyComingAndGoingLeaveOnlyTheLiveOnesInOrder) {
  std::vector<Lamp*> kept;
  for (int i = 0; i < 200; ++i) {
    Lamp* lamp = AddLamp("L");
    // Keeps 0, 3, up to 198, which is 67 lamps, and destroys the other 133 between additions.
    if (i % 3 == 0)
      kept.push_back(lamp);
    else
      engine.scene().DestroyImmediate(&lamp->gameObject());
  }
  EXPECT_EQ(Listed(), kept);
}

TEST_F(EnabledListTest, EachSceneListsOnlyItsOwnComponents) {
  Scene other;
  Lamp* mine = AddLamp("Mine");
  Lamp* theirs = other.CreateObject("Theirs")->AddComponent<Lamp>();
  EXPECT_THAT(Listed(), ElementsAre(mine));
  EXPECT_THAT(other.Enabled<Lamp>(), ElementsAre(theirs));
  theirs->SetEnabled(false);
  EXPECT_THAT(other.Enabled<Lamp>(), IsEmpty());
  EXPECT_THAT(Listed(), ElementsAre(mine)) << "a removal in one scene leaves the other's list alone";
  theirs->SetEnabled(true);
  other.Unload();
  EXPECT_THAT(other.Enabled<Lamp>(), IsEmpty());
  EXPECT_THAT(Listed(), ElementsAre(mine));
}

TEST_F(EnabledListTest, ATemplateIsNeverListedAndItsCopyJoinsTheSceneItIsMadeIn) {
  std::unique_ptr<GameObject> templ = GameObject::CreateDetached("Lamp");
  // The detached object belongs to no scene, so its lamp has no list to join.
  templ->AddComponent<Lamp>();
  Scene other;
  GameObject* copy = other.Instantiate(*templ);
  EXPECT_THAT(Listed(), IsEmpty());
  EXPECT_THAT(other.Enabled<Lamp>(), ElementsAre(copy->GetComponent<Lamp>()));
}

}  // namespace
}  // namespace lf
