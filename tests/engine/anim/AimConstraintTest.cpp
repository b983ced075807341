/*
 * Checks how an AimConstraint turns a pivot toward a target, measured as yaw from the parent's
 * forward. The fixture builds a parent, a pivot one unit above it and a free target. Each test
 * moves the target, runs whole engine frames and reads the yaw back. The clock is shared by the
 * process, so the fixture resets it before and after each test.
 */
#include "engine/anim/AimConstraint.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A pivot under a parent that may be turned, aiming at a target placed in world space.
class AimConstraintTest : public ::testing::Test {
 protected:
  AimConstraintTest() {
    Time::Reset();
    parent = engine.scene().CreateObject("Character");
    pivot = engine.scene().CreateObject("Holder", parent);
    pivot->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    target = engine.scene().CreateObject("Target");
    aim = pivot->AddComponent<AimConstraint>();
    aim->target = target;
    aim->maxAngle = 40.0f;
    // At 60 frames a second this allows about 167 degrees a frame, more than the 80 between the
    // two limits, so a single step reaches the final angle unless a test lowers the speed.
    aim->turnSpeed = 10000.0f;
  }
  ~AimConstraintTest() override {
    engine.scene().Unload();
    Time::Reset();
  }

  // Degrees from the parent's forward to the pivot's, about +y.
  float Yaw() const {
    // Positive is to the right: a target toward +x gives a positive yaw while the parent faces +z.
    return SignedAngle(parent->transform().Forward(), pivot->transform().Forward(), Vec3(0.0f, 1.0f, 0.0f));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt, false);
  }

  Engine engine;
  GameObject* parent = nullptr;
  GameObject* pivot = nullptr;
  GameObject* target = nullptr;
  AimConstraint* aim = nullptr;
};

TEST_F(AimConstraintTest, TurnsTowardTheTargetAboutTheUpAxisOnlyAndStopsAtMaxAngle) {
  struct Case {
    const char* name;
    Vec3 target;
    float yaw;
  };
  // The yaw is atan(x / z) for targets in front: atan(3 / 10) is 16.6992 and atan(-1 / 10) is
  // -5.7106, whatever the height. The last target lies about 174 degrees to the left and is cut to
  // -40.
  const Case cases[] = {
      {"ahead", {0.0f, 1.0f, 10.0f}, 0.0f},
      {"ahead right, past the limit", {10.0f, 1.0f, 10.0f}, 40.0f},
      {"right, within the limit", {3.0f, 1.0f, 10.0f}, 16.6992f},
      {"a little left, far below", {-1.0f, -20.0f, 10.0f}, -5.7106f},
      {"behind, past the limit", {-1.0f, 1.0f, -10.0f}, -40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->transform().SetPosition(c.target);
    Step();
    EXPECT_NEAR(Yaw(), c.yaw, 0.01f);
    EXPECT_NEAR(pivot->transform().Forward().y, 0.0f, 1e-5f) << "no pitch";
  }
}

TEST_F(AimConstraintTest, AimsFromWhereItIsInItsTurnedParent) {
  parent->transform().SetRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));  // facing +x
  parent->transform().SetPosition({2.0f, 0.0f, 0.0f});
  target->transform().SetPosition({12.0f, 1.0f, -10.0f});  // 45 degrees right of the parent's forward
  Step();
  EXPECT_NEAR(Yaw(), 40.0f, 0.01f);
  // From the pivot at (2, 1, 0) the target is 10 ahead along +x and 2 to the right along -z:
  // atan(2 / 10) is 11.3099 degrees.
  target->transform().SetPosition({12.0f, 1.0f, -2.0f});
  Step();
  EXPECT_NEAR(Yaw(), 11.3099f, 0.01f);
}

TEST_F(AimConstraintTest, TurnsAtMostTurnSpeedAndGoesBackToRestWithoutATarget) {
  aim->turnSpeed = 60.0f;  // one degree a frame
  target->transform().SetPosition({10.0f, 1.0f, 10.0f});
  Step(10);
  EXPECT_NEAR(Yaw(), 10.0f, 0.01f);
  // Only 30 of these 60 frames are needed: the target is at 45 degrees, but the turn stops at 40.
  Step(60);
  EXPECT_NEAR(Yaw(), 40.0f, 0.01f);
  engine.scene().DestroyImmediate(target);
  // Without a target the rest angle is approached at the same speed: 40 less 15 frames of one
  // degree is 25.
  Step(15);
  EXPECT_NEAR(Yaw(), 25.0f, 0.01f);
  Time::SetTimeScale(0.0f);
  Step(15);
  EXPECT_NEAR(Yaw(), 25.0f, 0.01f) << "frozen with the world";
}

}  // namespace
}  // namespace lf
