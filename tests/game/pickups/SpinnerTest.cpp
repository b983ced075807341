/*
 * Checks a spinner's turn by measuring its forward vector against world +z, first in running and
 * then in stopped time.
 */
#include "game/pickups/Spinner.h"

#include "engine/math/MathUtil.h"
#include "game/pickups/PickupsFixture.h"

namespace lf::test {
namespace {

TEST_F(PickupsFixture, SpinnerTurnsAboutItsUpAxisInScaledTime) {
  // Two quarter-second frames at 90 degrees a second make 45 degrees.
  Load([](Scene& s) { s.CreateObject("Coin")->AddComponent<Spinner>()->degreesPerSecond = 90.0f; });
  Step(2);  // half a second
  Vec3 forward = Find("Coin")->transform().Forward();
  EXPECT_NEAR(SignedAngle(Vec3(0, 0, 1), forward, Vec3(0, 1, 0)), 45.0f, 1e-3f);
  Time::SetTimeScale(0.0f);
  Step(4);
  EXPECT_NEAR(SignedAngle(Vec3(0, 0, 1), Find("Coin")->transform().Forward(), Vec3(0, 1, 0)), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace lf::test
