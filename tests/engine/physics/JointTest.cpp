/*
 * Runs a three-bone ragdoll and some single faulty joints through the physics world, and checks
 * how many constraints exist and how far the joints come apart. The fixture builds the ragdoll
 * with its bones kinematic; the tests then let bones go limp, step the world and read the
 * constraint count and the widest gap. Loading again replaces the bones and watches the fixture
 * points to, so table rows start from a new scene.
 */
#include "engine/physics/Joint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "JointTestScene.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;

constexpr float kHeight = 3.0f;  // where the ragdoll starts, above the ground

// A ragdoll lying flat along +x: a torso, an upper arm held to it by a cone-twist joint and a
// forearm hinged to the upper arm. Nested, each bone is a child of the one before (a
// skeleton); flat, they are siblings under a root without a body.
class JointTest : public PhysicsTestScene, public ::testing::Test {
 public:  // the cases below act on the bones through it
  // The boxes are 1 long and set 1.05 apart, which leaves gaps of 0.05 with a joint in the middle
  // of each. The torso ends at x = 0.5 and the upper arm starts at 0.55; the shoulder's anchor,
  // 1.05 - 0.525, lies at 0.525. The elbow likewise lies at 2.1 - 0.525 = 1.575, between 1.55 and
  // 1.6.
  void LoadRagdoll(bool nested) {
    Load([=, this](Scene& s) {
      AddGround(s);
      GameObject* root = s.CreateObject("Ragdoll");
      torso = BoxBody(s, "Torso", {0, kHeight, 0}, {1, 0.4f, 0.4f}, true, root);
      upper = BoxBody(s, "Upper", {1.05f, kHeight, 0}, {1, 0.3f, 0.3f}, true,
                      nested ? &torso->gameObject() : root);
      fore = BoxBody(s, "Fore", {2.1f, kHeight, 0}, {1, 0.3f, 0.3f}, true, nested ? &upper->gameObject() : root);
      auto* shoulder = upper->gameObject().AddComponent<ConeTwistJoint>();
      shoulder->connectedBody = torso;
      shoulder->anchor = {-0.525f, 0, 0};
      auto* elbow = fore->gameObject().AddComponent<HingeJoint>();
      elbow->connectedBody = upper;
      elbow->anchor = {-0.525f, 0, 0};
      elbow->axis = {0, 0, 1};
      elbow->lowerLimit = -10;
      elbow->upperLimit = 120;
      // The order matters: the cases below reach the shoulder as watches[0] and the elbow as
      // watches[1].
      watches = {JointWatch::Of(shoulder), JointWatch::Of(elbow)};
    });
  }

  // Torso, upper arm, forearm: the same order as limpAt, which is indexed alongside it.
  std::vector<Rigidbody*> Bones() const { return {torso, upper, fore}; }

  float WidestGap() const {
    float gap = 0;
    for (const JointWatch& w : watches) gap = std::max(gap, w.Gap());
    return gap;
  }

  Rigidbody* torso = nullptr;
  Rigidbody* upper = nullptr;
  Rigidbody* fore = nullptr;
  std::vector<JointWatch> watches;
};

TEST_F(JointTest, RagdollFallsAsOneBodyAndLandsWhicheverBonesGoLimpFirst) {
  struct Case {
    const char* name;
    bool nested;
    int limpAt[3];  // the frame at which the torso, upper arm and forearm stop being kinematic
  };
  // With {0, 20, 20} the torso falls for 20 frames while it is joined to an arm that is still
  // kinematic; {30, 0, 0} is the reverse, with the arm hanging from a fixed torso.
  const Case cases[] = {
      {"all at once, a skeleton", true, {0, 0, 0}},
      {"all at once, siblings", false, {0, 0, 0}},
      {"torso first", false, {0, 20, 20}},
      {"limbs first, hanging from the kinematic torso", false, {30, 0, 0}},
      {"limbs first, a skeleton", true, {30, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRagdoll(c.nested);
    Step(5);
    EXPECT_EQ(world.ConstraintCount(), 0u) << "nothing to hold while every bone is kinematic";
    float widest = 0;
    for (int frame = 0; frame < 240; ++frame) {
      // The flag is cleared before the step, so a bone with limpAt 0 already falls in the first
      // frame. Clearing it again in later frames changes nothing.
      for (int i = 0; i < 3; ++i)
        if (frame >= c.limpAt[i]) Bones()[i]->isKinematic = false;
      Step();
      widest = std::max(widest, WidestGap());
    }
    EXPECT_EQ(world.ConstraintCount(), 2u);
    EXPECT_LT(widest, 0.05f) << "the bones stay joined all the way down";
    for (Rigidbody* bone : Bones()) {
      SCOPED_TRACE(bone->gameObject().Name());
      // A box lying flat has its centre half its thickness above the ground: 0.2 for the torso and
      // 0.15 for the arm bones. The band from 0.1 to 0.3 takes in both, and leaves out a bone that
      // sank in or came to rest upright.
      float y = bone->transform().Position().y;
      EXPECT_GT(y, 0.1f) << "above the ground's top";
      EXPECT_LT(y, 0.3f) << "lying on the ground";
      EXPECT_LT(glm::length(bone->Velocity()), 0.1f);
    }
  }
}

TEST_F(JointTest, LimbsHangingFromAKinematicTorsoFollowItWhenItMoves) {
  LoadRagdoll(false);
  upper->isKinematic = false;
  fore->isKinematic = false;
  // Lets the arm swing down before the torso starts to move.
  Step(60);
  for (int frame = 0; frame < 60; ++frame) {
    // Sixty moves of 0.05 take the torso 3 units along z. The forearm need only pass 2, since it
    // may still be swinging behind.
    torso->transform().SetPosition(torso->transform().Position() + Vec3(0, 0, 0.05f));
    Step();
  }
  Step(30);
  EXPECT_FLOAT_EQ(torso->transform().Position().y, kHeight) << "the kinematic torso is not pulled down";
  EXPECT_LT(WidestGap(), 0.05f);
  EXPECT_GT(fore->transform().Position().z, 2.0f) << "it came along (swinging about the torso's new place)";
}

TEST_F(JointTest, ConstraintsGoWhenABodyOrJointGoesAndComeBackWithIt) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the scene and bones
    // through the fixture they are given.
    void (*act)(JointTest&);
    size_t constraintsLeft;
    void (*undo)(JointTest&);  // null: for good
  };
  // The middle bone carries the shoulder and is the elbow's connected body, so losing it ends both
  // constraints, while losing the torso or forearm ends one. Making it kinematic ends neither,
  // because each joint still has a dynamic body at its other end.
  const Case cases[] = {
      {"destroy the middle bone's object", [](JointTest& t) { t.scene().Destroy(&t.upper->gameObject()); }, 0,
       nullptr},
      {"destroy the torso's object at once",
       [](JointTest& t) { t.scene().DestroyImmediate(&t.torso->gameObject()); }, 1, nullptr},
      {"destroy the middle bone's body only", [](JointTest& t) { t.scene().Destroy(t.upper); }, 0, nullptr},
      {"destroy the elbow", [](JointTest& t) { t.scene().Destroy(t.watches[1].joint); }, 1, nullptr},
      {"disable the middle bone's body", [](JointTest& t) { t.upper->SetEnabled(false); }, 0,
       [](JointTest& t) { t.upper->SetEnabled(true); }},
      {"deactivate the forearm", [](JointTest& t) { t.fore->gameObject().SetActive(false); }, 1,
       [](JointTest& t) { t.fore->gameObject().SetActive(true); }},
      {"disable the shoulder", [](JointTest& t) { t.watches[0].joint->SetEnabled(false); }, 1,
       [](JointTest& t) { t.watches[0].joint->SetEnabled(true); }},
      {"make the middle bone kinematic again", [](JointTest& t) { t.upper->isKinematic = true; }, 2,
       [](JointTest& t) { t.upper->isKinematic = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRagdoll(false);
    for (Rigidbody* bone : Bones()) bone->isKinematic = false;
    Step(10);
    ASSERT_EQ(world.ConstraintCount(), 2u);
    c.act(*this);
    // The count is read after a step, so that the world has taken in the change.
    Step();
    EXPECT_EQ(world.ConstraintCount(), c.constraintsLeft);
    Step(60);  // what is left falls on without the constraints that went
    // The rows without an undo destroyed something, so they end here, before anything uses a
    // pointer to it.
    if (!c.undo) continue;
    c.undo(*this);
    Step();
    EXPECT_EQ(world.ConstraintCount(), 2u) << "back with what came back";
  }
}

TEST_F(JointTest, AJointWithoutItsOwnBodyOrWithNonsenseLimitsSaysSoAndHoldsNothing) {
  struct Case {
    const char* name;
    // The second argument is a dynamic body to connect to; only the first row uses it.
    void (*setUp)(Scene&, Rigidbody* anchor);
    const char* message;
  };
  const Case cases[] = {
      {"no Rigidbody on its object",
       [](Scene& s, Rigidbody* a) {
         GameObject* o = BoxObject(s, "Loose", {0, 3, 0}, Vec3(1));
         o->AddComponent<HingeJoint>()->connectedBody = a;
       },
       "HingeJoint: 'Loose': expected a Rigidbody on its object, found none; it holds nothing"},
      {"joined to itself",
       [](Scene& s, Rigidbody*) {
         Rigidbody* body = BoxBody(s, "Self", {0, 3, 0}, Vec3(1), false);
         body->gameObject().AddComponent<ConeTwistJoint>()->connectedBody = body;
       },
       "ConeTwistJoint: 'Self': expected a connectedBody other than its own Rigidbody; it holds nothing"},
      {"limits the wrong way round",
       [](Scene& s, Rigidbody*) {
         Rigidbody* body = BoxBody(s, "Knee", {0, 3, 0}, Vec3(1), false);
         // No connectedBody is set, which joins the hinge to the world, so the limits are the one
         // thing wrong with it: 40 to 10 breaks lowerLimit <= upperLimit.
         auto* hinge = body->gameObject().AddComponent<HingeJoint>();
         hinge->lowerLimit = 40;
         hinge->upperLimit = 10;
       },
       "HingeJoint: 'Knee': expected -180 <= lowerLimit <= upperLimit <= 180 degrees; it holds nothing"},
      {"a zero axis",
       [](Scene& s, Rigidbody*) {
         Rigidbody* body = BoxBody(s, "Neck", {0, 3, 0}, Vec3(1), false);
         body->gameObject().AddComponent<ConeTwistJoint>()->axis = Vec3(0.0f);
       },
       "ConeTwistJoint: 'Neck': expected a non-zero axis; it holds nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Capture starts before the scene loads, so a warning given during loading is caught as well.
    LogCapture log;
    Load([&](Scene& s) { c.setUp(s, BoxBody(s, "Anchor", {0, 5, 0}, Vec3(1), false)); });
    Step(10);
    EXPECT_EQ(world.ConstraintCount(), 0u);
    // Exactly one message after ten steps: the joint must not repeat its warning every frame.
    EXPECT_THAT(log.Messages(Log::Level::Warning), ElementsAre(c.message));
  }
}

}  // namespace
}  // namespace lf::test
