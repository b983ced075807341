/*
 * Tests the physics world's raycasts, overlap queries and trigger messages on small scenes built
 * in code. A test loads a recipe, moves objects by their transforms and steps the engine; the step
 * carries the new poses into the world and sends the trigger calls, which the objects' components
 * write to one shared log. The test then takes the log, which also empties it for the next phase.
 * Queries go straight to the world and see the poses of the last step, or those left by loading if
 * no step has run yet.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "support/BulletAllocationsCounted.h"
#include "support/AllocationCounter.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kWall = 1;
constexpr int kZone = 2;
constexpr int kLoner = 3;  // interacts with nothing but itself

PhysicsLayers TestLayers() {
  PhysicsLayers layers;
  layers.SetName(kWall, "Wall");
  layers.SetName(kZone, "Zone");
  layers.SetName(kLoner, "Loner");
  // The matrix is symmetric, so clearing the pairs from the Loner side is enough. Its pair with
  // itself is skipped and keeps the default, which is to interact.
  for (int other = 0; other < kLayerCount; ++other)
    if (other != kLoner) layers.SetInteracts(kLoner, other, false);
  return layers;
}

class PhysicsWorldTest : public PhysicsTestScene, public ::testing::Test {
 public:
  // The base class has already built the world and no scene is loaded yet, so the layers are set
  // before the first collider registers.
  PhysicsWorldTest() { world.SetLayers(TestLayers()); }

  // A trigger zone at the origin and a ball that starts far away.
  void LoadZoneAndBall(int zoneLayer = 0, int ballLayer = 0) {
    // The layer numbers are copied into the recipe, so it does not depend on this call's
    // parameters staying alive.
    Load([=, this](Scene& s) {
      zone = Logged(s, "Zone", {0, 0, 0}, zoneLayer);
      AddBox(zone, Vec3(2), true);
      ball = Logged(s, "Ball", {0, 0, -5}, ballLayer);
      AddSphere(ball, 0.5f);
    });
  }
  void MoveBall(float z) { ball->transform().SetPosition({0, 0, z}); }
  std::string HitName(const std::optional<RaycastHit>& hit) { return hit ? hit->gameObject->Name() : ""; }

  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
};

// ---- raycasts

struct RayCase {
  const char* name;
  Vec3 direction;
  float length;
  LayerMask mask;
  bool hitTriggers;
  const char* expected;  // "" for no hit
  // Compared with both the hit's distance and its point's z, which agree because the rays start at
  // the origin and run along z. Not read when no hit is expected.
  float distance;
  const char* ignore = nullptr;  // an object left out with its children
};

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestHitThatPassesItsFilters) {
  // Along +z from the origin: two colliders that must never be hit (an inactive object and a
  // disabled collider), a trigger, a wall with a plate behind it, and the far box.
  Load([](Scene& s) {
    // Both decoys stand nearer than the other boxes, so counting one by mistake would show in the
    // distance: 0.5 for the inactive box, 1.5 for the disabled one.
    BoxObject(s, "Inactive", {0, 0, 1}, Vec3(1))->SetActive(false);
    BoxObject(s, "Disabled", {0, 0, 2}, Vec3(1))->GetComponent<BoxCollider>()->SetEnabled(false);
    AddBox(s.CreateObject("Trigger"), Vec3(1), true)->gameObject().transform().SetPosition({0, 0, 3});
    GameObject* wall = BoxObject(s, "Wall", {0, 0, 5}, Vec3(1), kWall);
    // The plate is the wall's child and spans z 6.5 to 7.5. If ignoring the wall did not cover its
    // children, the ray would stop here at 6.5 instead of reaching the far box.
    BoxObject(s, "Plate", {0, 0, 7}, Vec3(1), kWall, wall);
    BoxObject(s, "Far", {0, 0, 10}, Vec3(1));
  });
  // A box of size 1 has its near face half a unit before its centre, so the wall at 5 is hit at
  // 4.5, the trigger at 3 at 2.5 and the far box at 10 at 9.5. Distances are in world units: the
  // direction of length 7 still gives 4.5, and a ray of length 4.4 stops just short.
  const RayCase cases[] = {
      {"nearest solid", {0, 0, 1}, 100, LayerMask::All(), false, "Wall", 4.5f},
      {"direction need not be unit", {0, 0, 7}, 100, LayerMask::All(), false, "Wall", 4.5f},
      {"mask leaves the wall out", {0, 0, 1}, 100, LayerMask::Of(0), false, "Far", 9.5f},
      {"triggers count when asked", {0, 0, 1}, 100, LayerMask::All(), true, "Trigger", 2.5f},
      {"length ends before the wall", {0, 0, 1}, 4.4f, LayerMask::All(), false, "", 0},
      {"nothing behind", {0, 0, -1}, 100, LayerMask::All(), true, "", 0},
      {"empty mask", {0, 0, 1}, 100, LayerMask{}, true, "", 0},
      {"zero direction", {0, 0, 0}, 100, LayerMask::All(), true, "", 0},
      {"an ignored object and its children", {0, 0, 1}, 100, LayerMask::All(), false, "Far", 9.5f, "Wall"},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const GameObject* ignore = c.ignore ? Find(c.ignore) : nullptr;
    auto hit = world.Raycast({0, 0, 0}, c.direction, c.length, c.mask, c.hitTriggers, ignore);
    EXPECT_EQ(HitName(hit), c.expected);
    // A miss has already been checked by its empty name, and there is nothing more to read from
    // it.
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->hitObject, hit->gameObject) << "no rigid body here";
    EXPECT_EQ(&hit->collider->gameObject(), hit->gameObject);
  }
}

TEST_F(PhysicsWorldTest, RaycastReportsTheRigidBodysObjectAsHitObject) {
  Load([](Scene& s) {
    GameObject* truck = s.CreateObject("Truck");
    truck->transform().SetPosition({0, 0, 5});
    truck->AddComponent<Rigidbody>()->isKinematic = true;
    BoxObject(s, "Cab", {0, 0, 5}, Vec3(1), 0, truck);
  });
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::All(), false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Cab");
  EXPECT_EQ(hit->hitObject->Name(), "Truck");
}

TEST_F(PhysicsWorldTest, RayStartingInsideAColliderDoesNotHitIt) {
  for (ColliderShape::Kind kind : {ColliderShape::Kind::Box, ColliderShape::Kind::Sphere, ColliderShape::Kind::Capsule}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Load([kind](Scene& s) {
      GameObject* around = s.CreateObject("Around");
      if (kind == ColliderShape::Kind::Box) AddBox(around, Vec3(2));
      if (kind == ColliderShape::Kind::Sphere) AddSphere(around, 1);
      if (kind == ColliderShape::Kind::Capsule) around->AddComponent<CapsuleCollider>();
      BoxObject(s, "Ahead", {0, 0, 5}, Vec3(1));
    });
    // The start is 0.2 above the centre, well within the box's half size of 1 and the sphere's
    // radius of 1. The ray still meets the box ahead, which spans y -0.5 to 0.5.
    EXPECT_EQ(HitName(world.Raycast({0, 0.2f, 0}, {0, 0, 1}, 10, LayerMask::All(), false)), "Ahead");
  }
}

TEST_F(PhysicsWorldTest, CollidersFollowTheirObjectsMovesAndScale) {
  GameObject* parent = nullptr;
  Load([&](Scene& s) {
    parent = s.CreateObject("Chunk");
    BoxObject(s, "Crate", {0, 0, 5}, Vec3(1), 0, parent);
  });
  // Only the parent changes while the crate's local pose stays the same, so the world has to
  // follow changes made higher up in the hierarchy.
  parent->transform().SetPosition({0, 0, 10});
  parent->transform().SetLocalScale(Vec3(2));
  EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::All(), false)->distance, 4.5f, 1e-3f)
      << "queries see the poses of the last step until the next one";
  Step();
  // The crate's centre is now at z = 10 + 2 * 5, its half size 1.
  EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::All(), false)->distance, 19.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, InstantiatedCopiesRegisterAndTheTemplateNever) {
  auto templ = GameObject::CreateDetached("Pickup");
  AddBox(templ.get(), Vec3(1));
  // With a scene loaded, the count is still 0 because the template was created detached and
  // belongs to no scene.
  Load([](Scene&) {});
  EXPECT_EQ(world.ColliderCount(), 0u);
  scene().Instantiate(*templ, {0, 0, 5}, kIdentity);
  scene().Instantiate(*templ, {0, 0, 8}, kIdentity);
  EXPECT_EQ(world.ColliderCount(), 2u);
  // No step has run since the copies were made, so a new collider can be found by queries as soon
  // as it is registered.
  EXPECT_NEAR(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::All(), false)->distance, 4.5f, 1e-3f);
  EXPECT_FALSE(templ->GetComponent<BoxCollider>()->IsRegistered());
}

// ---- overlap queries

struct OverlapCase {
  const char* name;
  Vec3 centre;
  float radius;
  LayerMask mask;
  bool includeTriggers;
  std::vector<std::string> expected;
};

TEST_F(PhysicsWorldTest, OverlapSphereFindsTouchingShapesInRegistrationOrder) {
  Load([](Scene& s) {
    BoxObject(s, "Box", {0, 0, 0}, Vec3(1));
    AddSphere(s.CreateObject("Ball"), 0.5f)->gameObject().transform().SetPosition({2, 0, 0});
    GameObject* pipe = s.CreateObject("Pipe");
    pipe->transform().SetPosition({0, 0, 3});
    auto* capsule = pipe->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    capsule->direction = CapsuleDirection::X;
    AddBox(s.CreateObject("Pickup"), Vec3(1), true);
    // The box, the pickup and the ghost share the origin, so only the mask and the trigger flag
    // can tell them apart. The mask alone decides here: the ghost is found although its layer
    // interacts with no other.
    BoxObject(s, "Ghost", {0, 0, 0}, Vec3(1), kLoner);
  });
  const LayerMask plain = LayerMask::Of(0);
  // The first sphere is 0.5 from both the box face at x 0.5 and the ball's surface at x 1.5,
  // within its 0.6. The corner case is 0.4 off on each axis, which would pass a bounds test, but
  // 0.57 from the corner itself, beyond its 0.5. At y 1.2 the capsule, 0.5 thick, is 0.7 away;
  // lying along y it would be reached. The touching case has a gap of exactly its radius, 0.5.
  const OverlapCase cases[] = {
      {"box face and ball", {1, 0, 0}, 0.6f, plain, false, {"Box", "Ball"}},
      {"box corner is exact, not its bounds", {0.9f, 0.9f, 0}, 0.5f, plain, false, {}},
      {"capsule cap along its axis", {1.55f, 0, 3}, 0.1f, plain, false, {"Pipe"}},
      {"capsule is thin across its axis", {0, 1.2f, 3}, 0.1f, plain, false, {}},
      {"triggers are left out by default", {0, 0, 0}, 0.1f, plain, false, {"Box"}},
      {"triggers when asked", {0, 0, 0}, 0.1f, plain, true, {"Box", "Pickup"}},
      {"mask picks the layer", {0, 0, 0}, 0.1f, LayerMask::Of(kLoner), true, {"Ghost"}},
      {"touching counts", {0, 0, 1.0f}, 0.5f, plain, false, {"Box"}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names;
    for (Collider* found : world.OverlapSphere(c.centre, c.radius, c.mask, c.includeTriggers))
      names.push_back(found->gameObject().Name());
    // The comparison is ordered, so it also holds the results to registration order, as with Box
    // before Ball.
    EXPECT_EQ(names, c.expected);
  }
}

// ---- triggers

TEST_F(PhysicsWorldTest, EntryAndExitReachBothObjectsOnceAsTheBallPassesThrough) {
  LoadZoneAndBall();
  Step();
  EXPECT_THAT(TakeLog(), IsEmpty());
  MoveBall(0.5f);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
  // Still within the zone, which reaches from -1 to 1, so the move and the three steps continue
  // the same contact.
  MoveBall(-0.5f);
  Step(3);
  EXPECT_THAT(TakeLog(), IsEmpty()) << "staying inside is not a new entry";
  MoveBall(5.0f);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone exit Ball", "Ball exit Zone"));
  EXPECT_EQ(world.TouchingTriggerPairCount(), 0u);
}

TEST_F(PhysicsWorldTest, TriggersTouchByTheirShapesNotTheirBounds) {
  struct Case {
    const char* name;
    Vec3 ball;  // where a ball of radius 0.5 stands
    bool touches;
  };
  // The zone: a 2 x 2 x 2 box turned 45 degrees about y, so its bounds reach out to 1.41 in
  // x and z, and a face looks along (1, 0, 1). Edges are rounded by Bullet's 4 cm margin.
  const float d = std::sqrt(0.5f);
  // Vec3(d, 0, d) has length 1 and points along the face's normal. The face is 1 from the centre
  // and the ball's radius is 0.5, so contact ends near 1.5, between 1.45 and 1.55. At 1.55 the
  // ball's centre is at 1.10 in x and z, inside the bounds. Along z a sharp edge would give
  // contact up to 1.914; 1.884 and 1.934 lie on either side, with room for the rounding.
  const Case cases[] = {
      {"off the face, inside the bounds", Vec3(d, 0, d) * 1.55f, false},
      {"just into the face", Vec3(d, 0, d) * 1.45f, true},
      {"at the edge", {0, 0, 1.414f + 0.47f}, true},
      {"clear of the edge", {0, 0, 1.414f + 0.52f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadZoneAndBall();
    // Both poses are set before the first step, so no contact from the starting poses can get into
    // the log.
    zone->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
    ball->transform().SetPosition(c.ball);
    Step();
    // One contact writes two lines, one from each object.
    EXPECT_EQ(TakeLog().size(), c.touches ? 2u : 0u);
  }
}

TEST_F(PhysicsWorldTest, DisablingDeactivatingOrDestroyingSendsNoExit) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the fixture as an argument.
    // They reach its members through that reference, which needs them to be public.
    void (*end)(PhysicsWorldTest&);
  };
  const Case cases[] = {
      {"ball's collider disabled", [](PhysicsWorldTest& t) { t.ball->GetComponent<SphereCollider>()->SetEnabled(false); }},
      {"zone's collider disabled", [](PhysicsWorldTest& t) { t.zone->GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"ball deactivated", [](PhysicsWorldTest& t) { t.ball->SetActive(false); }},
      {"zone deactivated", [](PhysicsWorldTest& t) { t.zone->SetActive(false); }},
      {"ball destroyed", [](PhysicsWorldTest& t) { t.scene().Destroy(t.ball); }},
      {"ball destroyed at once", [](PhysicsWorldTest& t) { t.scene().DestroyImmediate(t.ball); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading replaces the previous scene, so each case starts with a fresh zone and ball.
    LoadZoneAndBall();
    MoveBall(0.0f);
    Step();
    // Taking the log here also removes the entry lines, so the check after the change sees only
    // what came later.
    EXPECT_EQ(TakeLog().size(), 2u);
    c.end(*this);
    Step(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // The pair must be forgotten as well as kept silent, or it would stay counted as touching.
    EXPECT_EQ(world.TouchingTriggerPairCount(), 0u);
  }
}

TEST_F(PhysicsWorldTest, EnabledAgainWhileOverlappingIsAFreshEntry) {
  LoadZoneAndBall();
  MoveBall(0.0f);
  Step();
  TakeLog();
  auto* collider = ball->GetComponent<SphereCollider>();
  collider->SetEnabled(false);
  collider->SetEnabled(true);  // within one frame: still a new registration
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
  zone->SetActive(false);
  // Unlike the case above, a whole step runs while the zone is off, so the world sees it missing
  // before it returns.
  Step();
  zone->SetActive(true);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
}

TEST_F(PhysicsWorldTest, LayersThatDoNotInteractNeverReport) {
  LoadZoneAndBall(kZone, kLoner);
  MoveBall(0.0f);
  Step(3);
  EXPECT_THAT(TakeLog(), IsEmpty());
  ball->SetLayer(kWall);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone enter Ball", "Ball enter Zone")) << "a layer change is seen";
  // The shapes still overlap and both colliders stay enabled, so ending the interaction by a layer
  // change does send exits, whereas disabling a collider does not.
  ball->SetLayer(kLoner);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone exit Ball", "Ball exit Zone"));
}

TEST_F(PhysicsWorldTest, CollidersOfOneObjectNeverTriggerEachOther) {
  LoadZoneAndBall();
  Step();
  // The solid sphere lies wholly inside the trigger box of the same object, so only their shared
  // owner keeps this pair from reporting. The ball stays out of reach at z -5.
  AddSphere(zone, 0.5f);
  Step(2);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(PhysicsWorldTest, ExitsGoBeforeEntries) {
  Load([this](Scene& s) {
    // A is created before B, so going by creation order alone would put A's entry first. The
    // expected log has B's exit first.
    AddBox(Logged(s, "A", {0, 0, 0}), Vec3(2), true);
    AddBox(Logged(s, "B", {0, 0, 10}), Vec3(2), true);
    ball = Logged(s, "Ball", {0, 0, 10});
    AddSphere(ball, 0.5f);
  });
  Step();
  MoveBall(0.0f);
  // Drops the entry into B; the move itself is not seen until the next step.
  TakeLog();
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("B exit Ball", "Ball exit B", "A enter Ball", "Ball enter A"));
}

TEST_F(PhysicsWorldTest, NothingIsReportedWhileTimeIsFrozen) {
  LoadZoneAndBall();
  Step();
  Time::SetTimeScale(0.0f);
  MoveBall(0.0f);
  Step(2);
  EXPECT_THAT(TakeLog(), IsEmpty());
  // The ray comes straight down through the zone and the ball. The zone is a trigger and is left
  // out, so the ball is hit, which proves its new pose arrived while time stood still.
  EXPECT_EQ(HitName(world.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::All(), false)), "Ball")
      << "colliders still follow their objects";
  Time::SetTimeScale(1.0f);
  // The overlap that began during the freeze is reported by the first step in which time runs
  // again.
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("Zone enter Ball", "Ball enter Zone"));
}

// A one-shot detector: on its first entry it disables its own trigger.
class OneShot : public Component {
  LF_COMPONENT(OneShot)
 public:
  void OnTriggerEnter(Collider&) override {
    ++entries;
    // Runs while the world is still sending calls, so entries already due for this trigger must be
    // dropped once it is off.
    gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  }
  int entries = 0;
};

TEST_F(PhysicsWorldTest, HandlerThatDisablesItsTriggerHearsOnlyTheFirstOfManyEntries) {
  OneShot* detector = nullptr;
  Load([&](Scene& s) {
    GameObject* d = s.CreateObject("Detector");
    AddBox(d, Vec3(4), true);
    detector = d->AddComponent<OneShot>();
    // The enemies stand at x -1, 0 and 1, all inside the box's reach of 2, so three entries fall
    // due in the same step.
    for (int i = 0; i < 3; ++i) AddSphere(s.CreateObject("Enemy"), 0.5f)->gameObject().transform().SetPosition({float(i) - 1, 0, 0});
  });
  Step(3);
  EXPECT_EQ(detector->entries, 1);
}

// Destroys the other collider's object at once from inside the handler.
class Crusher : public Component {
  LF_COMPONENT(Crusher)
 public:
  // The other object is gone when this returns, so whoever sends the calls must not touch its
  // collider or call its handlers afterwards.
  void OnTriggerEnter(Collider& other) override { scene().DestroyImmediate(&other.gameObject()); }
};

TEST_F(PhysicsWorldTest, HandlerMayDestroyTheOtherObjectAtOnce) {
  Load([this](Scene& s) {
    GameObject* press = Logged(s, "Press", {0, 0, 0});
    AddBox(press, Vec3(4), true);
    press->AddComponent<Crusher>();
    for (int i = 0; i < 3; ++i) AddSphere(Logged(s, "Can", {float(i) - 1, 0, 0}), 0.5f);
  });
  Step(2);
  // All three cans were in reach, so only the press is left, as the one collider and the one root.
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_EQ(scene().RootCount(), 1u);
  for (const std::string& line : TakeLog()) EXPECT_EQ(line, "Press enter Can") << "the can is gone before it hears";
}

// Counts calls without allocating.
class TriggerCounter : public Component {
  LF_COMPONENT(TriggerCounter)
 public:
  void OnTriggerEnter(Collider&) override { ++entries; }
  void OnTriggerExit(Collider&) override { ++exits; }
  int entries = 0;
  int exits = 0;
};

TEST_F(PhysicsWorldTest, SteppingAllocatesNothingOnceWarm) {
  // Balls swing in and out of trigger zones while the whole row scrolls, so pairs begin and
  // end every few steps.
  std::vector<GameObject*> balls;
  TriggerCounter* counter = nullptr;
  GameObject* road = nullptr;
  Load([&](Scene& s) {
    road = s.CreateObject("Road");
    for (int i = 0; i < 20; ++i) {
      GameObject* zone = s.CreateObject("Zone", road);
      zone->transform().SetLocalPosition({float(i) * 3, 0, 0});
      AddBox(zone, Vec3(1), true);
      // Only the first zone counts, so the totals at the end are those of a single zone and ball.
      if (i == 0) counter = zone->AddComponent<TriggerCounter>();
      BoxObject(s, "Wall", {float(i) * 3, 2, 0}, Vec3(1), 0, road);
      GameObject* ball = s.CreateObject("Ball");
      AddSphere(ball, 0.4f);
      balls.push_back(ball);
    }
  });
  auto frame = [&](int n) {
    road->transform().SetPosition({0, 0, -0.01f * float(n)});
    // Balls are not children of the road, so they do not scroll. They spend four frames at z 0 and
    // four at z 3. The zones drift to z -0.63 by frame 63, still within the 0.9 at which a ball of
    // radius 0.4 meets a half size of 0.5.
    for (size_t i = 0; i < balls.size(); ++i)
      balls[i]->transform().SetPosition({float(i) * 3, 0, (n % 8 < 4) ? 0.0f : 3.0f});
    // Steps the world directly, so the rest of an engine frame stays out of the allocation count.
    world.PhysicsStep(scene(), kDt);
  };
  // Four full cycles of entry and exit, so that buffers can grow to the size they need before
  // counting starts.
  for (int n = 0; n < 32; ++n) frame(n);
  {
    BulletAllocationsCounted bullet;
    AllocationCounter allocations;
    for (int n = 32; n < 64; ++n) frame(n);
    EXPECT_EQ(allocations.Count(), 0u);
  }
  // Covers all 64 frames, warm-up included: entries come at frames 0, 8 and so on to 56, exits at
  // 4, 12 and so on to 60.
  EXPECT_EQ(counter->entries, 8);
  EXPECT_EQ(counter->exits, 8);
}

}  // namespace
}  // namespace lf::test
