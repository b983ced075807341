#include "game/player/PlayerDetector.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/player/PlayerFixture.h"

namespace lf::test {
namespace {

// The detector's volume spans x -10..10 and z 0..40 ahead of the player.
class PlayerDetectorTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Load([this](Scene& s) {
      GameObject* o = s.CreateObject("Detector");
      o->transform().SetPosition(Vec3(0.0f, 0.0f, 20.0f));
      AddBox(o, Vec3(20.0f, 4.0f, 40.0f), /*trigger=*/true);
      detector = o->AddComponent<PlayerDetector>();
    });
  }
  // A solid box of an enemy, entering the volume at the next physics step.
  GameObject* Enemy(const std::string& name, Vec3 at) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    AddBox(o, Vec3(1.0f));
    return o;
  }
  static void Leave(GameObject* o) { o->transform().SetPosition(Vec3(0.0f, 0.0f, -100.0f)); }

  std::string Announced() const {
    const GameObject* target = targets.Last().Get();
    return target ? target->Name() : "none";
  }
  std::string List() const {
    std::string names;
    for (const ObjectRef& t : detector->Targets()) names += (names.empty() ? "" : " ") + t->Name();
    return names;
  }
  void Kill(GameObject* o) {
    Events().EnemyKilledEvent.Transform = o;
    Broadcast(Events().EnemyKilledEvent);
  }

  PlayerDetector* detector = nullptr;
  Heard<PlayerTargetChangeEvent, ObjectRef> targets{[](const PlayerTargetChangeEvent& e) { return Payload(e); }};
};

TEST_F(PlayerDetectorTest, SmallestZIsTheTargetNotTheClosest) {
  Enemy("Far", Vec3(0, 0, 30));
  Enemy("Ahead", Vec3(0, 0, 10));
  Enemy("Side", Vec3(8, 0, 9.5f));
  Step();
  // Each entry sorts and announces.
  ASSERT_EQ(targets.values.size(), 3u);
  EXPECT_EQ(Announced(), "Side");
  EXPECT_EQ(List(), "Side Ahead Far");
}

TEST_F(PlayerDetectorTest, EqualDepthsKeepTheirOrder) {
  Enemy("First", Vec3(-3, 0, 10));
  Step();
  Enemy("Second", Vec3(3, 0, 10));
  Step();
  EXPECT_EQ(List(), "First Second");
  // A nearer one coming and going re-sorts twice; the tie stays as it was.
  GameObject* nearer = Enemy("Nearer", Vec3(0, 0, 5));
  Step();
  EXPECT_EQ(List(), "Nearer First Second");
  Leave(nearer);
  Step();
  EXPECT_EQ(List(), "First Second");
  EXPECT_EQ(Announced(), "First");
}

// The positions are read when the list is updated, not when each entered.
TEST_F(PlayerDetectorTest, SortsByTheDepthsOfTheMomentOfTheUpdate) {
  GameObject* a = Enemy("A", Vec3(0, 0, 10));
  Enemy("B", Vec3(0, 0, 20));
  Step();
  a->transform().SetPosition(Vec3(0, 0, 30));
  Enemy("C", Vec3(0, 0, 25));
  Step();
  EXPECT_EQ(List(), "B C A");
}

TEST_F(PlayerDetectorTest, KillOfTheTargetAnnouncesTheNextAtOnce) {
  GameObject* near = Enemy("Near", Vec3(0, 0, 10));
  Enemy("Next", Vec3(0, 0, 20));
  Step();
  size_t before = targets.values.size();
  Kill(near);
  ASSERT_EQ(targets.values.size(), before + 1);
  EXPECT_EQ(Announced(), "Next");
  // Its exit afterwards finds nothing to remove and names the same target again.
  Leave(near);
  Step();
  ASSERT_EQ(targets.values.size(), before + 2);
  EXPECT_EQ(Announced(), "Next");
  EXPECT_EQ(List(), "Next");
}

TEST_F(PlayerDetectorTest, LastExitAnnouncesNone) {
  GameObject* only = Enemy("Only", Vec3(0, 0, 10));
  Step();
  EXPECT_EQ(Announced(), "Only");
  Leave(only);
  Step();
  EXPECT_EQ(Announced(), "none");
  EXPECT_TRUE(detector->Targets().empty());
}

// Destroying a shape sends no exit; the next update must not read the gone object.
TEST_F(PlayerDetectorTest, DestroyedInsideTheVolumeIsDroppedAtTheNextUpdate) {
  GameObject* doomed = Enemy("Doomed", Vec3(0, 0, 10));
  Enemy("Other", Vec3(0, 0, 20));
  Step();
  engine.scene().Destroy(doomed);
  Step();
  Enemy("Late", Vec3(0, 0, 30));
  Step();
  EXPECT_EQ(List(), "Other Late");
  EXPECT_EQ(Announced(), "Other");
}

TEST_F(PlayerDetectorTest, ModelChangeAnnouncesTheFirstEntryWithoutSorting) {
  Enemy("A", Vec3(0, 0, 10));
  GameObject* b = Enemy("B", Vec3(0, 0, 20));
  Step();
  b->transform().SetPosition(Vec3(0, 0, 5));  // still inside: no entry, no exit
  Step();
  size_t before = targets.values.size();
  Broadcast(Events().PlayerModelChangeEvent);
  ASSERT_EQ(targets.values.size(), before + 1);
  EXPECT_EQ(Announced(), "A");
}

TEST_F(PlayerDetectorTest, ModelChangeWithAnEmptyListAnnouncesNone) {
  Events().PlayerTargetChangeEvent.Target = engine.scene().CreateObject("Stale");
  Broadcast(Events().PlayerModelChangeEvent);
  ASSERT_EQ(targets.values.size(), 1u);
  EXPECT_EQ(Announced(), "none");
}

}  // namespace
}  // namespace lf::test
