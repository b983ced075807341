/*
 * Checks the per-type list of enabled components, which a component joins and leaves from its own
 * hooks. The list is static and shared by the whole process, so each test has to leave it empty
 * for the next one. Order is that of enabling, not of creation.
 */
#include "engine/scene/EnabledList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace lf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Lamp : public Component {
  LF_COMPONENT(Lamp)
 public:
  void OnEnable() override { EnabledList<Lamp>::Add(this); }
  void OnDisable() override { EnabledList<Lamp>::Remove(this); }
  // Covers a component destroyed without OnDisable; otherwise the list would keep a dangling
  // pointer. After a normal OnDisable this second removal does nothing.
  ~Lamp() override { EnabledList<Lamp>::Remove(this); }
};

class EnabledListTest : public ::testing::Test {
 protected:
  // Unloading destroys the remaining lamps, and with them their entries in the shared list.
  void TearDown() override { engine.scene().Unload(); }
  Lamp* AddLamp(const char* name) { return engine.scene().CreateObject(name)->AddComponent<Lamp>(); }
  Engine engine;
};

TEST_F(EnabledListTest, KeepsTheOrderOfEnablingAcrossRemovals) {
  Lamp* a = AddLamp("A");
  Lamp* b = AddLamp("B");
  Lamp* c = AddLamp("C");
  EXPECT_THAT(EnabledList<Lamp>::Items(), ElementsAre(a, b, c));
  b->SetEnabled(false);
  EXPECT_THAT(EnabledList<Lamp>::Items(), ElementsAre(a, c));
  b->SetEnabled(true);
  // Deactivating the object disables its component, so A leaves the list just as B did through
  // SetEnabled.
  a->gameObject().SetActive(false);
  EXPECT_THAT(EnabledList<Lamp>::Items(), ElementsAre(c, b)) << "re-enabled goes last";
  engine.scene().DestroyImmediate(&c->gameObject());
  EXPECT_THAT(EnabledList<Lamp>::Items(), ElementsAre(b));
}

TEST_F(EnabledListTest, AddingTwiceOrRemovingAnUnlistedOneChangesNothing) {
  Lamp* a = AddLamp("A");
  EnabledList<Lamp>::Add(a);
  EXPECT_THAT(EnabledList<Lamp>::Items(), ElementsAre(a));
  a->SetEnabled(false);
  EnabledList<Lamp>::Remove(a);
  EXPECT_THAT(EnabledList<Lamp>::Items(), IsEmpty());
}

TEST_F(EnabledListTest, ManyComingAndGoingLeaveOnlyTheLiveOnesInOrder) {
  std::vector<Lamp*> kept;
  // Keeps 67 of 200 lamps and destroys the others at once, so removals keep falling between live
  // entries.
  for (int i = 0; i < 200; ++i) {
    Lamp* lamp = AddLamp("L");
    if (i % 3 == 0)
      kept.push_back(lamp);
    else
      engine.scene().DestroyImmediate(&lamp->gameObject());
  }
  EXPECT_EQ(EnabledList<Lamp>::Items(), kept);
}

}  // namespace
}  // namespace lf
