/*
 * Poses a three-joint arm with SolveTwoBoneIK and checks where the joints end up in world space.
 * The fixture builds the chain, Solve moves its transforms in place, and A, B and C read the
 * shoulder, elbow and hand back afterwards. The tests cover reach, bend direction, blending, a
 * turned parent and NaN input.
 */
#include "engine/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

// A straight arm hanging from a shoulder at (0, 1, 0): upper 0.4, lower 0.3 long.
class TwoBoneIKTest : public ::testing::Test {
 protected:
  TwoBoneIKTest() {
    shoulder = scene.CreateObject("UpperArm");
    shoulder->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    elbow = scene.CreateObject("LowerArm", shoulder);
    elbow->transform().SetLocalPosition({0.0f, -0.4f, 0.0f});
    hand = scene.CreateObject("Hand", elbow);
    hand->transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
  }
  // The defaults give full weight and a bend toward -z. The hint comes last here but goes before
  // the weight in the solver call.
  void Solve(Vec3 goal, float weight = 1.0f, Vec3 hint = {0.0f, 0.0f, -1.0f}) {
    SolveTwoBoneIK(shoulder->transform(), elbow->transform(), hand->transform(), goal, hint, weight);
  }
  Vec3 A() const { return shoulder->transform().Position(); }
  Vec3 B() const { return elbow->transform().Position(); }
  Vec3 C() const { return hand->transform().Position(); }

  Scene scene;
  GameObject* shoulder;
  GameObject* elbow;
  GameObject* hand;
};

TEST_F(TwoBoneIKTest, ReachesReachableGoalsAndKeepsBoneLengths) {
  // Reachable means between 0.4 - 0.3 = 0.1 and 0.4 + 0.3 = 0.7 from the shoulder. The last goal
  // is about 0.112 away, close to the inner limit.
  const Vec3 goals[] = {
      {0.0f, 1.0f, 0.5f},    // straight ahead at shoulder height
      {0.3f, 0.6f, 0.2f},    // low and to the side
      {0.0f, 1.5f, 0.3f},    // above the shoulder
      {-0.2f, 0.9f, -0.3f},  // behind
      {0.0f, 0.35f, 0.0f},   // straight down, just inside full reach
      {0.05f, 1.0f, 0.1f},   // close in: the arm folds tight
  };
  // The arm is not reset between goals, so each solve starts from the pose the one before left,
  // and any drift in bone length would add up.
  for (Vec3 goal : goals) {
    Solve(goal);
    EXPECT_LT(glm::distance(C(), goal), 1e-3f) << goal.x << " " << goal.y << " " << goal.z;
    EXPECT_NEAR(glm::distance(A(), B()), 0.4f, 1e-4f);
    EXPECT_NEAR(glm::distance(B(), C()), 0.3f, 1e-4f);
    EXPECT_LT(glm::distance(A(), Vec3(0.0f, 1.0f, 0.0f)), 1e-6f) << "the shoulder stays";
  }
}

TEST_F(TwoBoneIKTest, OutOfReachGoalStraightensTheArmTowardIt) {
  Vec3 goal{0.0f, 1.0f, 2.0f};
  Solve(goal);
  EXPECT_NEAR(glm::distance(A(), C()), 0.7f, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(C() - A()), Vec3(0.0f, 0.0f, 1.0f)), 0.9999f);
}

TEST_F(TwoBoneIKTest, ElbowBendsTowardTheHint) {
  // With sides 0.4, 0.3 and 0.5 the arm forms a right triangle, so the elbow sits 0.4 * 0.3 / 0.5
  // = 0.24 off the shoulder-hand line, well past the 0.1 asked for.
  Solve({0.0f, 1.0f, 0.5f}, 1.0f, {0.0f, -1.0f, 0.0f});
  EXPECT_LT(B().y, 1.0f - 0.1f) << "elbow below the shoulder-hand line";
  Solve({0.0f, 1.0f, 0.5f}, 1.0f, {0.0f, 1.0f, 0.0f});
  EXPECT_GT(B().y, 1.0f + 0.1f);
}

TEST_F(TwoBoneIKTest, WeightBlendsBetweenTheCurrentEndAndTheGoal) {
  Vec3 start = C();
  Vec3 goal{0.0f, 1.0f, 0.5f};
  Solve(goal, 0.0f);
  EXPECT_EQ(C(), start);
  // Weight 0 left the arm at its start, so this blend begins there too: half way between (0, 0.3,
  // 0) and (0, 1, 0.5) is (0, 0.65, 0.25), which is within reach.
  Solve(goal, 0.5f);
  EXPECT_LT(glm::distance(C(), (start + goal) * 0.5f), 1e-3f);
}

TEST_F(TwoBoneIKTest, WorksUnderAMovedAndTurnedParent) {
  GameObject* body = scene.CreateObject("Body");
  body->transform().SetPositionAndRotation({5.0f, 0.0f, -3.0f}, glm::angleAxis(1.0f, Vec3(0.0f, 1.0f, 0.0f)));
  shoulder->SetParent(body, false);
  Vec3 goal = body->transform().TransformPoint({0.2f, 1.1f, 0.4f});
  Solve(goal);
  EXPECT_LT(glm::distance(C(), goal), 1e-3f);
}

TEST_F(TwoBoneIKTest, BadGoalsLeaveTheArm) {
  Vec3 start = C();
  // A NaN in either the goal or the weight has to skip the solve entirely; the exact comparison
  // below allows no change at all.
  Solve({NAN, 0.0f, 0.0f});
  Solve({0.0f, 1.0f, 0.5f}, NAN);
  EXPECT_EQ(C(), start);
}

}  // namespace
}  // namespace lf
