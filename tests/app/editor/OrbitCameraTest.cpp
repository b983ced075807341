#include "app/editor/OrbitCamera.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace lf::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(OrbitCamera, LooksAtTheFocusFromItsDistance) {
  struct Case {
    const char* name;
    float yaw, pitch;
    Vec3 expectedOffset;  // camera position minus focus, at distance 10
  } cases[] = {
      {"behind, level", 0.0f, 0.0f, {0, 0, -10}},
      {"from the left, level", 90.0f, 0.0f, {-10, 0, 0}},
      {"from above", 0.0f, 89.0f, {0, 10 * std::sin(glm::radians(89.0f)), -10 * std::cos(glm::radians(89.0f))}},
      {"from below", 0.0f, -30.0f, {0, -5, -10 * std::cos(glm::radians(30.0f))}},
  };
  Vec3 focus(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitCamera orbit(focus, c.yaw, c.pitch, 10.0f);
    ExpectNear(orbit.Position() - focus, c.expectedOffset);
    ExpectNear(orbit.Rotation() * Vec3(0, 0, 1), glm::normalize(focus - orbit.Position()));
    // No roll: the camera's right axis stays level.
    EXPECT_NEAR((orbit.Rotation() * Vec3(1, 0, 0)).y, 0.0f, 1e-5f);
  }
}

TEST(OrbitCamera, OrbitClampsPitchAndWrapsYaw) {
  struct Case {
    const char* name;
    float dYaw, dPitch;
    float yaw, pitch;
  } cases[] = {
      {"small turn", 30.0f, 10.0f, 30.0f, 40.0f},
      {"over the top stops short of the pole", 0.0f, 500.0f, 0.0f, OrbitCamera::kMaxPitch},
      {"under the ground stops short too", 0.0f, -500.0f, 0.0f, -OrbitCamera::kMaxPitch},
      {"past half a turn wraps", 200.0f, 0.0f, -160.0f, 30.0f},
      {"two full turns come back", -720.0f, 0.0f, 0.0f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrbitCamera orbit(Vec3(0), 0.0f, 30.0f, 10.0f);
    orbit.Orbit(c.dYaw, c.dPitch);
    EXPECT_NEAR(orbit.Yaw(), c.yaw, 1e-3f);
    EXPECT_NEAR(orbit.Pitch(), c.pitch, 1e-3f);
    EXPECT_FLOAT_EQ(orbit.Distance(), 10.0f);
  }
}

TEST(OrbitCamera, ZoomScalesTheDistanceWithinLimits) {
  OrbitCamera orbit(Vec3(0), 0.0f, 30.0f, 10.0f);
  orbit.Zoom(1.0f);
  EXPECT_FLOAT_EQ(orbit.Distance(), 10.0f * (1.0f - OrbitCamera::kZoomStep));
  orbit.Zoom(-1.0f);
  EXPECT_NEAR(orbit.Distance(), 10.0f, 1e-4f);
  orbit.Zoom(1000.0f);
  EXPECT_FLOAT_EQ(orbit.Distance(), OrbitCamera::kMinDistance);
  orbit.Zoom(-1000.0f);
  EXPECT_FLOAT_EQ(orbit.Distance(), OrbitCamera::kMaxDistance);
  EXPECT_FLOAT_EQ(OrbitCamera(Vec3(0), 0, 0, 0.0f).Distance(), OrbitCamera::kMinDistance);
}

TEST(OrbitCamera, FacingKeepsTheGivenViewAndFocusesWhereItMeetsTheGround) {
  // The game camera of the shipped scene: 6 up, 8 behind, looking down 25 degrees.
  Vec3 position(0, 6, -8);
  Quat rotation = EulerToQuat(Vec3(25, 0, 0));
  OrbitCamera orbit = OrbitCamera::Facing(position, rotation);
  ExpectNear(orbit.Position(), position);
  EXPECT_GT(std::abs(glm::dot(orbit.Rotation(), rotation)), 1.0f - 1e-6f);
  EXPECT_NEAR(orbit.Focus().y, 0.0f, 1e-4f);
  EXPECT_NEAR(orbit.Distance(), 6.0f / std::sin(glm::radians(25.0f)), 1e-3f);

  // Turned and looking up: the ground is never met, so the focus lies the default distance ahead.
  OrbitCamera up = OrbitCamera::Facing(position, EulerToQuat(Vec3(-20, 130, 0)));
  EXPECT_NEAR(up.Yaw(), 130.0f, 1e-3f);
  EXPECT_NEAR(up.Pitch(), -20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(up.Distance(), OrbitCamera::kDefaultDistance);
  ExpectNear(up.Position(), position);
}

TEST(OrbitCamera, PanCarriesTheFocusWithTheDragInTheViewPlane) {
  // 90 degrees of view on 200 pixels at distance 10: one pixel covers 0.1 units.
  OrbitCamera orbit(Vec3(0), 90.0f, 0.0f, 10.0f);  // looking along +x: right is -z
  orbit.PanByPixels(Vec2(10, 0), 90.0f, 200.0f);
  ExpectNear(orbit.Focus(), Vec3(0, 0, 1));  // the scene moves right, so the focus moves left
  orbit.PanByPixels(Vec2(0, 20), 90.0f, 200.0f);
  ExpectNear(orbit.Focus(), Vec3(0, 2, 1));  // dragging down lifts the focus
  EXPECT_FLOAT_EQ(orbit.Distance(), 10.0f);
  EXPECT_FLOAT_EQ(orbit.Yaw(), 90.0f);
}

}  // namespace
}  // namespace lf::test
