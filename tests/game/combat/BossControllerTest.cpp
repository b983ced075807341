/*
 * Runs a boss's entry from its spawn point to endPos and compares its position with a straight
 * line over four seconds. The drop to height 0 happens on creation, before the first frame, so the
 * line starts at the dropped point and not at the spawn point.
 */
#include "game/combat/BossController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/combat/BossFixture.h"

namespace lf::test {
namespace {

constexpr Vec3 kSpawn{2.0f, 3.0f, 50.0f};
constexpr Vec3 kEnd{-1.0f, 0.5f, 20.0f};

using BossControllerTest = BossFixture;

TEST_F(BossControllerTest, EntryDropsToHeightZeroThenEndsExactlyAtEndPosAfterFourSeconds) {
  struct Case {
    const char* name;
    float dt;
  };
  const Case cases[] = {{"30 Hz", 1.0f / 30.0f}, {"60 Hz", 1.0f / 60.0f}, {"144 Hz", 1.0f / 144.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    TemplateRef templ = BossTemplate("Tank", kEnd);
    GameObject* boss = engine.scene().Instantiate(*templ, kSpawn, Quat(1, 0, 0, 0));
    EXPECT_EQ(boss->transform().Position(), Vec3(kSpawn.x, 0.0f, kSpawn.z));

    const Vec3 start(kSpawn.x, 0.0f, kSpawn.z);
    double elapsed = 0.0;
    bool halfwaySeen = false;
    // Runs half a second past the arrival, so the boss must also stay at its end position. At 2 s
    // it should be halfway, at (0.5, 0.25, 35).
    while (elapsed < 4.5) {
      engine.Frame(c.dt);
      elapsed += c.dt;
      Vec3 at = boss->transform().Position();
      // Float sums of the frame times straddle 4 s by a hair; the frame on the line may go either way.
      if (elapsed < 4.0 - 1e-3) {
        ASSERT_NE(at, kEnd) << "at " << elapsed << " s";
        Vec3 expected = start + (kEnd - start) * static_cast<float>(elapsed / 4.0);
        ASSERT_NEAR(glm::distance(at, expected), 0.0f, 1e-3f) << "at " << elapsed << " s";
        // Shows that the loop really sampled the middle of the way, not just its ends.
        halfwaySeen = halfwaySeen || std::abs(elapsed - 2.0) < c.dt;
      } else if (elapsed > 4.0 + 1e-3) {
        ASSERT_EQ(at, kEnd) << "at " << elapsed << " s";
      }
    }
    EXPECT_TRUE(halfwaySeen);
  }
}

TEST_F(BossControllerTest, TimeScaleZeroHoldsTheEntry) {
  TemplateRef templ = BossTemplate("Tank", kEnd);
  // Time stops before the boss is created, yet the drop to height 0 still happens. The 100 frames
  // would be 10 s of running time, more than the whole entry, and must not count towards it.
  Time::SetTimeScale(0.0f);
  GameObject* boss = engine.scene().Instantiate(*templ, kSpawn, Quat(1, 0, 0, 0));
  Step(100);
  EXPECT_EQ(boss->transform().Position(), Vec3(kSpawn.x, 0.0f, kSpawn.z));

  Time::SetTimeScale(1.0f);
  Step(41);  // 4.1 s
  EXPECT_EQ(boss->transform().Position(), kEnd);
}

}  // namespace
}  // namespace lf::test
