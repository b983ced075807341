/*
 * Launches a shell from height 20 and follows its flight frame by frame. The shell keeps a
 * constant horizontal velocity and a vertical one that gravity changes; the tests check both,
 * together with the position and the nose that result from them.
 */
#include "game/combat/BallisticExplosiveBulletController.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/combat/CombatFixture.h"

namespace lf::test {
namespace {

constexpr float kGravity = 10.0f;

class BallisticExplosiveBulletControllerTest : public CombatFixture {
 protected:
  // Gravity is set on the template before firing, so the shell has it from its first frame. The
  // value of 10 makes the vertical velocity drop by exactly 1 per 0.1 s frame, which keeps the
  // expected heights easy to work out.
  BallisticExplosiveBulletController* Launch(Vec3 forward) {
    TemplateRef templ = BulletTemplate<BallisticExplosiveBulletController>();
    templ->GetComponent<BallisticExplosiveBulletController>()->gravityForce = kGravity;
    return Fire<BallisticExplosiveBulletController>(templ, Vec3(0, 20, 0), forward);
  }
  static void ExpectNear(Vec3 actual, Vec3 expected) { EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f); }
};

TEST_F(BallisticExplosiveBulletControllerTest, LevelLaunchStartsFlatThenCurvesDown) {
  BallisticExplosiveBulletController* shell = Launch(Vec3(0, 0, 1));
  ExpectNear(shell->horizontalSpeed, Vec3(0, 0, kSpeed));
  ExpectNear(shell->verticalSpeed, Vec3(0.0f));

  // Position first, with the velocity from before this frame's gravity; then gravity; then
  // the nose along the new velocity.
  const Vec3 expected[] = {{0, 20, 1}, {0, 19.9f, 2}, {0, 19.7f, 3}, {0, 19.4f, 4}};
  // The drop per frame is 0, 0.1, 0.2, then 0.3, which gives 20, 19.9, 19.7 and 19.4. If gravity
  // were applied before the move, the first frame would already show 19.9.
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    Step();
    ExpectNear(shell->transform().Position(), expected[frame]);
    ExpectNear(shell->verticalSpeed, Vec3(0, -kGravity * kDt * (frame + 1), 0));
    ExpectNear(shell->transform().Forward(), glm::normalize(shell->horizontalSpeed + shell->verticalSpeed));
  }
  ExpectNear(shell->horizontalSpeed, Vec3(0, 0, kSpeed));
}

TEST_F(BallisticExplosiveBulletControllerTest, UpwardLaunchRisesStopsAndFallsWithItsNoseOnThePath) {
  Vec3 forward = glm::normalize(Vec3(0, 1, 1));
  BallisticExplosiveBulletController* shell = Launch(forward);
  ExpectNear(shell->horizontalSpeed, Vec3(0, 0, kSpeed * forward.z));
  ExpectNear(shell->verticalSpeed, Vec3(0, kSpeed * forward.y, 0));

  std::vector<float> heights{shell->transform().Position().y};
  std::vector<float> noseUp{shell->transform().Forward().y};
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    // Stops the test as soon as the shell is gone, since the next lines read through its pointer.
    ASSERT_TRUE(BulletAlive());
    heights.push_back(shell->transform().Position().y);
    noseUp.push_back(shell->transform().Forward().y);
  }
  size_t top = 0;
  for (size_t i = 1; i < heights.size(); ++i)
    if (heights[i] > heights[top]) top = i;
  // A peak strictly inside the samples proves that the flight both rose and fell, so both branches
  // below are used. The vertical velocity starts near 7.07 and loses 1 per frame: the eighth move
  // still climbs by about 0.007 and the ninth descends, so the top is at index 8.
  ASSERT_GT(top, 0u);
  ASSERT_LT(top, heights.size() - 1);
  for (size_t i = 1; i < heights.size(); ++i) {
    SCOPED_TRACE(i);
    if (i <= top) {
      EXPECT_GT(heights[i], heights[i - 1]);
    } else {
      EXPECT_LT(heights[i], heights[i - 1]);
    }
    // The nose points where the next step goes.
    if (i + 1 < heights.size()) {
      EXPECT_EQ(noseUp[i] > 0.0f, heights[i + 1] > heights[i]);
    }
  }
}

}  // namespace
}  // namespace lf::test
