/*
 * Fires a ballistic gun built by GunFixture and looks at what it leaves in the scene. One test
 * follows a real shell and checks the values the gun handed to it, the other loads an ordinary
 * bullet and checks that the misfit is cleaned up and reported.
 */
#include "game/combat/BallisticEnemyBulletShooter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/LogCapture.h"
#include "tests/game/combat/GunFixture.h"

namespace lf::test {
namespace {

class BallisticEnemyBulletShooterTest : public GunFixture {
 protected:
  BallisticEnemyBulletShooter* Mortar(Vec3 muzzleForward) {
    auto* gun = Gun<BallisticEnemyBulletShooter>(0.0f);
    gun->bulletPrefab = shell;
    gun->muzzleTransform->transform().SetRotation(LookRotation(muzzleForward));
    return gun;
  }
};

// The muzzle points 30 degrees up and towards -z, so a speed of 10 splits into about 8.66 along -z
// and 5 upwards. The horizontal part is compared as launched, while the upward part has already
// lost gravityForce * kDt by the time Step returns.
TEST_F(BallisticEnemyBulletShooterTest, ShellLeavesAlongTheTiltedMuzzleWithItsVelocitySplit) {
  const float up = std::sin(glm::radians(30.0f)), along = std::cos(glm::radians(30.0f));
  BallisticEnemyBulletShooter* gun = Mortar(Vec3(0.0f, up, -along));
  gun->Initialize(5);
  gun->SetActive(true);
  Step();
  GameObject* shot = FindRoot(BallisticExplosiveBulletController::kTypeName);
  ASSERT_NE(shot, nullptr);
  auto* s = shot->GetComponent<BallisticExplosiveBulletController>();
  EXPECT_EQ(s->damage, 2);
  EXPECT_EQ(s->speed, 10.0f);
  EXPECT_NEAR(glm::distance(s->horizontalSpeed, Vec3(0, 0, -10.0f * along)), 0.0f, 1e-4f);
  // One frame of gravity since the launch.
  EXPECT_NEAR(glm::distance(s->verticalSpeed, Vec3(0, 10.0f * up - s->gravityForce * kDt, 0)), 0.0f, 1e-4f);
}

// Three frames give three shots, so a count of one shows that the warning is not repeated for each
// bad shot.
TEST_F(BallisticEnemyBulletShooterTest, ShotThatIsNoShellIsRemovedWithOneWarning) {
  LogCapture log;
  BallisticEnemyBulletShooter* gun = Mortar(Vec3(0, 0, -1));
  gun->bulletPrefab = bullet;
  gun->SetActive(true);
  Step(3);
  EXPECT_EQ(shots.size(), 3u);  // each placed ...
  EXPECT_EQ(FindRoot("BulletController"), nullptr);  // ... and gone by the end of its frame
  EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
  EXPECT_TRUE(log.Mentions("no ballistic shell", Log::Level::Warning));
}

}  // namespace
}  // namespace lf::test
