/*
 * Checks the camera's conversions between world, screen and viewport space, its render offset, and
 * how the main camera is picked. The fixture loads a scene with one camera at (0, 6, -8), pitched
 * 25 degrees down, and the expected numbers rest on that pose and on a 540 by 960 screen. Nothing
 * here opens a window or runs a frame: the tests change the camera, the scene or Screen and read
 * the result straight back.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screen is static state shared by all tests, so it is reset before and after each one;
    // otherwise the 1080 by 960 size set below would shift the pixel values other tests expect.
    Screen::Reset();
    engine.scene().Load([this](Scene& s) {
      GameObject* o = s.CreateObject("Main Camera");
      o->transform().SetPositionAndRotation({0.0f, 6.0f, -8.0f}, EulerToQuat({25.0f, 0.0f, 0.0f}));
      camera = o->AddComponent<Camera>();
    });
  }
  void TearDown() override {
    engine.scene().Unload();
    Screen::Reset();
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackThroughARayRoundTrips) {
  const Vec3 points[] = {{0.0f, 0.0f, 10.0f}, {-2.5f, 0.0f, 4.0f}, {3.0f, 1.5f, 30.0f}, {0.5f, 4.0f, 2.0f}};
  for (Vec3 world : points) {
    Vec3 screen = camera->WorldToScreenPoint(world);
    ExpectNear(camera->ScreenToWorldPoint(screen), world);
    CameraRay ray = camera->ScreenPointToRay({screen.x, screen.y});
    // The projection onto the ray equals the distance along it only for a direction of unit
    // length, so this also catches an unnormalised ray.
    float along = glm::dot(world - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), world);
  }
}

TEST_F(CameraTest, ScreenHasTopLeftOriginAndViewportBottomLeft) {
  EXPECT_EQ(camera->ScreenToViewportPoint({0.0f, 0.0f}), Vec2(0.0f, 1.0f));
  EXPECT_EQ(camera->ScreenToViewportPoint({540.0f, 960.0f}), Vec2(1.0f, 0.0f));
  // 135 / 540 = 0.25 across, and 1 - 480 / 960 = 0.5 up, since y flips between the two spaces.
  EXPECT_EQ(camera->ScreenToViewportPoint({135.0f, 480.0f}), Vec2(0.25f, 0.5f));
  EXPECT_EQ(camera->ViewportToScreenPoint({0.25f, 0.5f}), Vec2(135.0f, 480.0f));
}

TEST_F(CameraTest, FramesTheRoadLikeTheGame) {
  // The point the camera looks at is the screen centre; +x is right, the ground ahead is
  // below the centre, and a point behind the camera has a negative depth.
  Vec3 centre = camera->transform().Position() + camera->transform().Forward() * 10.0f;
  ExpectNear(camera->WorldToScreenPoint(centre), {270.0f, 480.0f, 10.0f}, 1e-2f);
  EXPECT_GT(camera->WorldToScreenPoint({2.0f, 0.0f, 5.0f}).x, 270.0f);
  EXPECT_GT(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).y, 480.0f);
  // The point lies 12 behind the camera in z, so its depth is about -12 * cos(25°) = -10.9.
  EXPECT_LT(camera->WorldToViewportPoint({0.0f, 6.0f, -20.0f}).z, 0.0f);
}

TEST_F(CameraTest, FollowsItsObjectAndTheScreenShape) {
  Vec3 before = camera->WorldToScreenPoint({0.0f, 0.0f, 10.0f});
  camera->transform().SetPosition({1.0f, 6.0f, -8.0f});
  EXPECT_LT(camera->WorldToScreenPoint({0.0f, 0.0f, 10.0f}).x, before.x);
  Screen::SetSize(1080, 960);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 960.0f);
}

TEST_F(CameraTest, ARenderOffsetMovesOnlyThePicture) {
  const Vec3 point{1.0f, 0.5f, 12.0f};
  const Vec3 onScreen = camera->WorldToScreenPoint(point);
  const Mat4 view = camera->ViewMatrix();
  camera->SetRenderOffset(Vec3(0.3f, 0.0f, 0.0f));
  // A tolerance of 0 demands the very same result: picking and projection must ignore the offset.
  ExpectNear(camera->WorldToScreenPoint(point), onScreen, 0.0f);
  EXPECT_EQ(camera->ViewMatrix(), view);
  // Drawn from 0.3 to the right (the camera's right: it only pitches), the point shows 0.3
  // further left in view space.
  Vec4 drawn = camera->RenderViewMatrix() * Vec4(point, 1.0f);
  Vec4 seen = view * Vec4(point, 1.0f);
  EXPECT_NEAR(drawn.x, seen.x - 0.3f, 1e-4f);
  EXPECT_NEAR(drawn.y, seen.y, 1e-4f);
  camera->SetRenderOffset(Vec3(0.0f));
  EXPECT_EQ(camera->RenderViewMatrix(), camera->ViewMatrix());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
  Camera* second = engine.scene().CreateObject("Second")->AddComponent<Camera>();
  Camera* helper = engine.scene().CreateObject("Helper")->AddComponent<Camera>();
  // The second camera keeps the default mark; this one stays enabled to the end, so the null
  // result below shows that an unmarked camera is never a fallback.
  helper->isMain = false;
  EXPECT_EQ(Camera::Main(&engine.scene()), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(&engine.scene()), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(&engine.scene()), nullptr);
  Scene other;
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(&other), nullptr);
  EXPECT_EQ(Camera::Main(&engine.scene()), camera);
}

}  // namespace
}  // namespace lf
