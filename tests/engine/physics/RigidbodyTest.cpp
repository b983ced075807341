/*
 * Tests how rigid bodies move: gravity, impulses, explosions, resting contact, and bodies nested
 * under moving parents or other bodies. A test loads a scene, sets the body's fields or queues
 * impulses, and steps the engine; the step reads the fields, moves the body and writes the pose
 * back to its object's transform, where the test reads it. Most scenes have a single crate of size
 * 1, and the explosion formula is also checked on its own without a scene.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

namespace lf::test {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RigidbodyTest : public PhysicsTestScene, public ::testing::Test {
 protected:
  // Loading runs the recipe before it returns, so the body is set by then. The pointer holds until
  // the next load replaces the scene.
  Rigidbody* Crate(Vec3 position, bool gravity, bool kinematic) {
    Rigidbody* body = nullptr;
    Load([&](Scene& s) {
      GameObject* crate = BoxObject(s, "Crate", position, Vec3(1));
      body = crate->AddComponent<Rigidbody>();
      body->useGravity = gravity;
      body->isKinematic = kinematic;
    });
    return body;
  }
};

TEST_F(RigidbodyTest, ExplosionImpulsePushesAwayAndFallsOffWithDistance) {
  struct Case {
    const char* name;
    Vec3 body;
    float radius;
    float upwards;
    Vec3 expected;
  };
  const float h = 0.5f * std::sqrt(0.5f) * 10.0f;  // half force along a 45 degree diagonal
  // Half way out the strength is 10 * (1 - 3 / 6) = 5. The upward modifier of 3 drops the centre
  // to y -3, which turns the push to 45 degrees, but the falloff still uses the distance of 3 from
  // the real centre, so each part is 5 * 0.707 = 3.54. A radius of 0 turns the falloff off.
  const Case cases[] = {
      {"straight away, half way out", {3, 0, 0}, 6, 0, {5, 0, 0}},
      {"beyond the radius nothing", {6.5f, 0, 0}, 6, 0, {0, 0, 0}},
      {"upward modifier lowers the centre", {3, 0, 0}, 6, 3, {h, h, 0}},
      {"radius 0 is full force anywhere", {100, 0, 0}, 0, 0, {10, 0, 0}},
      {"on the centre goes straight up", {0, 0, 0}, 6, 0, {0, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Rigidbody::ExplosionImpulse(c.body, 10, {0, 0, 0}, c.radius, c.upwards), c.expected, 1e-4f);
  }
}

TEST_F(RigidbodyTest, OnlyASimulatedBodyWithGravityFalls) {
  struct Case {
    const char* name;
    bool gravity;
    bool kinematic;
    bool falls;
  };
  const Case cases[] = {
      {"kinematic ignores gravity", true, true, false},
      {"gravity off floats", false, false, false},
      {"simulated with gravity falls", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* body = Crate({0, 10, 0}, c.gravity, c.kinematic);
    Step(60);
    float y = body->transform().Position().y;
    // Velocity is updated before position, so 60 steps fall 4.99 rather than 4.905. The difference
    // of 0.08 fits the tolerance of 0.1.
    if (c.falls) {
      // One second of free fall, give or take the integrator's one-step lead.
      EXPECT_NEAR(y, 10 - 0.5f * 9.81f, 0.1f);
      EXPECT_NEAR(body->Velocity().y, -9.81f, 0.05f);
    } else {
      EXPECT_FLOAT_EQ(y, 10);
    }
  }
}

TEST_F(RigidbodyTest, SwitchingToSimulatedAtRunTimeStartsTheFall) {
  // A ragdoll bone: kinematic without gravity until death.
  Rigidbody* body = Crate({0, 10, 0}, false, true);
  Step(10);
  EXPECT_FLOAT_EQ(body->transform().Position().y, 10);
  // The fields are simply assigned, with no call to tell the body, so the next step has to notice
  // the change.
  body->useGravity = true;
  body->isKinematic = false;
  // Half a second of free fall is about 1.2, enough to get below 9.
  Step(30);
  EXPECT_LT(body->transform().Position().y, 9);
  body->isKinematic = true;
  Vec3 frozen = body->transform().Position();
  Step(10);
  EXPECT_EQ(body->transform().Position(), frozen) << "kinematic again: it stays where its object is";
  EXPECT_EQ(body->Velocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, ImpulsesChangeVelocityByImpulseOverMass) {
  Rigidbody* body = Crate({0, 0, 0}, false, false);
  body->mass = 2;
  // Keeps damping out of the spin that the torque gives.
  body->angularDrag = 0;
  body->AddForce({4, 0, 0});
  body->AddTorque({0, 1, 0});
  // The impulse takes effect within this step: 4 / 2 gives a velocity of 2, and the body already
  // moves by 2 / 60.
  Step();
  ExpectNear(body->Velocity(), {2, 0, 0}, 1e-4f);
  EXPECT_NEAR(body->transform().Position().x, 2 * kDt, 1e-4f);
  Vec3 spin = body->AngularVelocity();
  EXPECT_GT(spin.y, 0.0f);
  EXPECT_NEAR(spin.x, 0.0f, 1e-5f);
  EXPECT_NEAR(spin.z, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ImpulsesGivenWhileKinematicAreDropped) {
  Rigidbody* body = Crate({0, 0, 0}, false, true);
  body->AddForce({100, 0, 0});
  // This step must discard the impulse. If it were kept, the body would shoot off once it is
  // simulated below.
  Step();
  body->isKinematic = false;
  Step(5);
  EXPECT_EQ(body->Velocity(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(body->transform().Position().x, 0);
}

TEST_F(RigidbodyTest, ExplosionPushesABodyAwayAndUp) {
  Rigidbody* body = Crate({2, 0, 0}, false, false);
  body->AddExplosionForce(10, {0, 0, 0}, 5, 1);
  Step();
  Vec3 v = body->Velocity();
  EXPECT_GT(v.x, 0.0f);
  EXPECT_GT(v.y, 0.0f);
  // The modifier tilts the push but leaves its size alone: the distance is 2 of 5, so 10 * 0.6 = 6
  // for a body of the default mass.
  EXPECT_NEAR(glm::length(v), 10 * (1 - 2.0f / 5), 1e-3f);
}

TEST_F(RigidbodyTest, SimulatedBallRestsOnAFloorAndRaysFindItThere) {
  Rigidbody* body = nullptr;
  Load([&](Scene& s) {
    // The floor's top is at y 0, so a ball of radius 0.5 comes to rest at 0.5 and a ray from above
    // meets it at 1.
    BoxObject(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = s.CreateObject("Ball");
    ball->transform().SetPosition({0, 3, 0});
    AddSphere(s.CreateObject("Shell", ball), 0.5f);  // the body's shape may sit on a child
    body = ball->AddComponent<Rigidbody>();
  });
  // The drop of 2.5 takes about 0.7 seconds; the rest of the three seconds lets the ball settle.
  Step(180);
  EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
  auto hit = world.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::All(), false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "Shell");
  EXPECT_EQ(hit->hitObject->Name(), "Ball");
  EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);
}

TEST_F(RigidbodyTest, SimulatedBodyMovesWithItsMovingParent) {
  // A dead enemy's ragdoll keeps scrolling with the road chunk it lies on.
  GameObject* chunk = nullptr;
  Rigidbody* body = nullptr;
  Load([&](Scene& s) {
    chunk = s.CreateObject("Chunk");
    GameObject* bone = BoxObject(s, "Bone", {0, 0, 0}, Vec3(1), 0, chunk);
    body = bone->AddComponent<Rigidbody>();
    body->useGravity = false;
  });
  body->AddForce({1, 0, 0});
  for (int i = 1; i <= 30; ++i) {
    // The parent's motion is added to the body's own: 30 moves of -0.1 bring z to -3, while a
    // velocity of 1 for half a second brings x to 0.5.
    chunk->transform().SetPosition({0, 0, -0.1f * float(i)});
    Step();
  }
  Vec3 p = body->transform().Position();
  EXPECT_NEAR(p.z, -3.0f, 1e-4f);
  EXPECT_NEAR(p.x, 30 * kDt, 1e-3f) << "and keeps its own velocity";
}

TEST_F(RigidbodyTest, NestedBodiesEachKeepTheirOwnPose) {
  // A ragdoll: the limb's body registers before the pelvis's, and both fall freely. Writing the
  // pelvis after the limb would drag the limb a second time.
  Rigidbody* pelvis = nullptr;
  Rigidbody* limb = nullptr;
  Load([&](Scene& s) {
    GameObject* p = BoxObject(s, "Pelvis", {0, 10, 0}, Vec3(0.5f));
    GameObject* l = BoxObject(s, "Limb", {0, 12, 0}, Vec3(0.5f), 0, p);
    limb = l->AddComponent<Rigidbody>();
    pelvis = p->AddComponent<Rigidbody>();
  });
  Step(30);
  float fall = 10 - pelvis->transform().Position().y;
  EXPECT_GT(fall, 1.0f);
  // Both must fall equally far. A limb dragged along by its pelvis would have fallen further.
  EXPECT_NEAR(12 - limb->transform().Position().y, fall, 1e-3f);
  EXPECT_NEAR(limb->Velocity().y, pelvis->Velocity().y, 1e-3f);
}

TEST_F(RigidbodyTest, OverlappingBodiesPushApartUnlessOneHoldsTheOther) {
  struct Case {
    const char* name;
    bool nested;
    bool pushedApart;
  };
  // The two boxes overlap by half their width. Siblings are driven apart, but a body does not
  // collide with one that it is nested under.
  const Case cases[] = {{"siblings", false, true}, {"bone and child bone", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* second = nullptr;
    Load([&](Scene& s) {
      GameObject* a = BoxObject(s, "A", {0, 0, 0}, Vec3(1));
      a->AddComponent<Rigidbody>()->useGravity = false;
      GameObject* b = BoxObject(s, "B", {0.5f, 0, 0}, Vec3(1), 0, c.nested ? a : nullptr);
      second = b->AddComponent<Rigidbody>();
      second->useGravity = false;
    });
    Step(10);
    // The second box starts at 0.5, so passing 0.6 counts as pushed and leaves slack for small
    // drift.
    EXPECT_EQ(second->transform().Position().x > 0.6f, c.pushedApart) << second->transform().Position().x;
  }
}

}  // namespace
}  // namespace lf::test
