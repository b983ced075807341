#include "engine/physics/ConeTwistJoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "JointTestScene.h"

namespace lf::test {
namespace {

class ConeTwistJointTest : public PhysicsTestScene, public ::testing::Test {};

TEST_F(ConeTwistJointTest, EachSwingSpanHoldsTheTurnAboutItsOwnAxis) {
  // A bar 2 long along x, held to the world at its +x end with its twist axis along it: it
  // falls turning about z, so the span about z is the one that stops it.
  struct Case {
    const char* name;
    Vec3 swingAxis;
    float swingSpan1, swingSpan2;
    float reached;  // degrees
  };
  const Case cases[] = {
      {"swingSpan1 about the swing axis, z", {0, 0, 1}, 30, 80, 30},
      {"swingSpan2 about the third axis, z", {0, 1, 0}, 80, 30, 30},
      {"swingSpan1 about y leaves z to swingSpan2", {0, 1, 0}, 30, 80, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConeTwistJoint* joint = nullptr;
    Load([&](Scene& s) {
      Rigidbody* bar = BoxBody(s, "Bar", {0, 5, 0}, {2, 0.2f, 0.2f}, false);
      bar->angularDrag = 0.5f;
      joint = bar->gameObject().AddComponent<ConeTwistJoint>();
      joint->anchor = {1, 0, 0};
      joint->axis = {1, 0, 0};
      joint->swingAxis = c.swingAxis;
      joint->swingSpan1 = c.swingSpan1;
      joint->swingSpan2 = c.swingSpan2;
    });
    JointWatch watch = JointWatch::Of(joint);
    float farthest = 0;
    float widestGap = 0;
    for (int frame = 0; frame < 120; ++frame) {
      Step();
      farthest = std::max(farthest, TurnAboutZ(joint->gameObject()));
      widestGap = std::max(widestGap, watch.Gap());
    }
    EXPECT_LT(farthest, c.reached + 3);
    EXPECT_GT(farthest, c.reached - 5);
    EXPECT_LT(widestGap, 0.03f);
  }
}

}  // namespace
}  // namespace lf::test
