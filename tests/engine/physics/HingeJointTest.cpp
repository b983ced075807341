#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "JointTestScene.h"

namespace lf::test {
namespace {

class HingeJointTest : public PhysicsTestScene, public ::testing::Test {
 protected:
  // A bar 2 long along x, hinged to the world about z at one end, free to fall to either side.
  HingeJoint* LoadBar(float hingeX, float lower, float upper) {
    HingeJoint* hinge = nullptr;
    Load([&](Scene& s) {
      Rigidbody* bar = BoxBody(s, "Bar", {0, 5, 0}, {2, 0.2f, 0.2f}, false);
      bar->angularDrag = 0;
      hinge = bar->gameObject().AddComponent<HingeJoint>();
      hinge->anchor = {hingeX, 0, 0};
      hinge->axis = {0, 0, 1};
      hinge->lowerLimit = lower;
      hinge->upperLimit = upper;
    });
    return hinge;
  }
};

TEST_F(HingeJointTest, TheBarSwingsDownToItsLimitAndNoFurther) {
  struct Case {
    const char* name;
    float hingeX;  // +1: the bar hangs off to -x and falls turning positive about z
    float lower, upper;
    float reached;  // the farthest turn it gets to, degrees
  };
  const Case cases[] = {
      {"upper limit 30", 1, -30, 30, 30},
      {"upper limit 120, past hanging straight down", 1, -30, 120, 120},
      {"lower limit -45, falling the other way", -1, -45, 30, -45},
      {"free from -180 to 180: over the top", 1, -180, 180, 179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HingeJoint* hinge = LoadBar(c.hingeX, c.lower, c.upper);
    JointWatch watch = JointWatch::Of(hinge);
    GameObject& bar = hinge->gameObject();
    float farthest = 0;
    float widestGap = 0;
    float tilt = 0;  // of the bar's z axis away from the hinge's axis
    for (int frame = 0; frame < 180; ++frame) {
      Step();
      float turn = TurnAboutZ(bar);
      if (std::abs(turn) > std::abs(farthest)) farthest = turn;
      widestGap = std::max(widestGap, watch.Gap());
      tilt = std::max(tilt, 1 - bar.transform().TransformDirection({0, 0, 1}).z);
    }
    EXPECT_NEAR(farthest, c.reached, 3) << "reaches the limit and stops there";
    EXPECT_LT(widestGap, 0.05f) << "the bar stays on its hinge";
    EXPECT_LT(tilt, 1e-3f) << "turns about its axis only";
  }
}

}  // namespace
}  // namespace lf::test
