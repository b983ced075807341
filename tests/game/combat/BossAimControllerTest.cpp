/*
 * Lets a boss turn towards a player standing still and measures the turret and the gun separately.
 * The turret turns about the vertical and carries the gun with it, while the gun adds its own
 * pitch, so the gun's full direction is right once both have arrived. The tests cover the turning
 * rates, the way back to level, the sign that flips the facing, and paused time.
 */
#include "game/combat/BossAimController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/combat/BossFixture.h"

namespace lf::test {
namespace {

constexpr Quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};

class BossAimControllerTest : public BossFixture {
 protected:
  // A boss at the origin facing +z: its turret at height 1, turning 30 degrees per second,
  // its gun 20 (3 and 2 degrees per 0.1 s frame). Its entry keeps it at the origin.
  GameObject* Boss(Vec3 targetAt, float lookFix = -1.0f) {
    // lookFix goes on the template before the boss is created, so that the new boss sees the raw
    // value while it sets itself up. The target is given to the instance afterwards, because the
    // player is an object of the scene.
    TemplateRef templ = BossTemplate("Tank", Vec3(0.0f));
    templ->GetComponent<BossAimController>()->lookFix = lookFix;
    GameObject* boss = engine.scene().Instantiate(*templ, Vec3(0.0f), kNoTurn);
    boss->GetComponent<BossAimController>()->SetTarget(Player(targetAt));
    return boss;
  }
  static float Degrees(Vec3 a, Vec3 b) { return AngleBetween(a, b); }
};

TEST_F(BossAimControllerTest, TurretTakesTheBearingAndGunTheElevationEachAtItsOwnRate) {
  struct Case {
    const char* name;
    Vec3 target;
    float towerTurn, gunPitch;  // degrees to reach the aim
  };
  // The height that a target 10 units ahead needs to stand 30 degrees above the turret, about
  // 5.77. In the last case the target is 10 below and about 14.14 away on the ground, which gives
  // 35.26 degrees.
  const float up30 = 10.0f * std::tan(glm::radians(30.0f));
  const Case cases[] = {
      {"sideways, level with the turret", Vec3(10, kTowerHeight, 0), 90.0f, 0.0f},
      {"ahead, above", Vec3(0, kTowerHeight + up30, 10), 0.0f, 30.0f},
      {"ahead and aside, below", Vec3(10, kTowerHeight - 10.0f, 10), 45.0f, 35.26f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    GameObject* boss = Boss(c.target);
    Vec3 towerPosition = Tower(boss).Position();
    // The aim is measured from the turret's position, not from the gun, which sits higher and
    // further forward. The gun is expected to end up parallel to this line.
    Vec3 aim = glm::normalize(c.target - towerPosition);
    Vec3 bearing = glm::normalize(ProjectOnPlane(aim, Vec3(0, 1, 0)));

    Quat towerBefore = Tower(boss).Rotation();
    Step();
    EXPECT_NEAR(AngleBetween(towerBefore, Tower(boss).Rotation()), std::min(3.0f, c.towerTurn), 1e-3f);
    // The gun's own turn is its pitch; its yaw comes with the turret.
    float gunPitchNow = std::abs(Degrees(ProjectOnPlane(Gun(boss).Forward(), Tower(boss).Right()), Tower(boss).Forward()));
    EXPECT_NEAR(gunPitchNow, std::min(2.0f, c.gunPitch), 1e-2f);

    // Enough frames for the slower of the two, plus 5 spare. For the last case that is max(15,
    // 17.63), rounded up to 18, so 23 frames.
    Step(static_cast<int>(std::ceil(std::max(c.towerTurn / 3.0f, c.gunPitch / 2.0f))) + 5);
    EXPECT_NEAR(Degrees(Tower(boss).Forward(), bearing), 0.0f, 1e-2f);
    EXPECT_NEAR(Tower(boss).Forward().y, 0.0f, 1e-5f);  // the turret never tilts
    EXPECT_NEAR(Degrees(Gun(boss).Forward(), aim), 0.0f, 0.05f);
  }
}

TEST_F(BossAimControllerTest, LevelTargetDrivesAPitchedGunBackToLevel) {
  GameObject* boss = Boss(Vec3(0, kTowerHeight, 10));
  Gun(boss).SetLocalRotation(EulerToQuat(Vec3(-12.0f, 0.0f, 0.0f)));
  Step(3);  // 2 degrees a frame
  EXPECT_NEAR(Degrees(Gun(boss).Forward(), Vec3(0, 0, 1)), 6.0f, 1e-2f);
  // Four frames could turn 8 degrees while 6 are left, so this also checks that the gun stops at
  // level without overshooting.
  Step(4);
  EXPECT_NEAR(Degrees(Gun(boss).Forward(), Vec3(0, 0, 1)), 0.0f, 1e-3f);
}

TEST_F(BossAimControllerTest, LookFixIsItsSignWithZeroAsPlusOne) {
  struct Case {
    const char* name;
    float lookFix;
    float sign;
    bool facesTarget;
  };
  const Case cases[] = {
      {"minus one", -1.0f, -1.0f, true},
      {"any negative", -0.25f, -1.0f, true},
      {"zero", 0.0f, 1.0f, false},
      {"plus one", 1.0f, 1.0f, false},
      {"any positive", 3.5f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    GameObject* boss = Boss(Vec3(10, kTowerHeight, 0), c.lookFix);
    EXPECT_EQ(boss->GetComponent<BossAimController>()->lookFix, c.sign);
    Step(40);  // 120 degrees of turret turn: enough either way
    // With the sign at plus one the turret settles facing directly away from the target. Either
    // way it has 90 degrees to turn from +z.
    Vec3 expected = c.facesTarget ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
    EXPECT_NEAR(Degrees(Tower(boss).Forward(), expected), 0.0f, 1e-2f);
  }
}

TEST_F(BossAimControllerTest, TimeScaleZeroHoldsTurretAndGun) {
  // The target is off to the side and above, so with time running both the turret and the gun
  // would have to move.
  GameObject* boss = Boss(Vec3(10, kTowerHeight + 5.0f, 3));
  Time::SetTimeScale(0.0f);
  Step(20);
  EXPECT_NEAR(AngleBetween(Tower(boss).Rotation(), kNoTurn), 0.0f, 1e-4f);
  EXPECT_NEAR(AngleBetween(Gun(boss).Rotation(), kNoTurn), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace lf::test
