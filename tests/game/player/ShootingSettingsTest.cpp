/*
 * Checks the values a weapon setting hands back, when it counts as a burst, and how its damage per
 * second is worked out and rounded.
 */
#include "game/player/ShootingSettings.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

TEST(ShootingSettings, TwoValuesMakeSingleShots) {
  ShootingSettings s(3, 0.25f);
  EXPECT_EQ(s.Damage(), 3);
  EXPECT_FLOAT_EQ(s.Cooldown(), 0.25f);
  EXPECT_FALSE(s.IsBurst());
  EXPECT_EQ(s.BulletsPerBurst(), 0);
  EXPECT_FLOAT_EQ(s.BurstCooldown(), 0.0f);
}

// A burst of one bullet has no gap to wait for, so it reads as single shots even with a burst
// cooldown given.
TEST(ShootingSettings, ABurstNeedsMoreThanOneBullet) {
  EXPECT_TRUE(ShootingSettings(2, 0.5f, 3, 0.1f).IsBurst());
  EXPECT_FALSE(ShootingSettings(2, 0.5f, 1, 0.1f).IsBurst());
  EXPECT_EQ(ShootingSettings(2, 0.5f, 3, 0.1f).BulletsPerBurst(), 3);
  EXPECT_FLOAT_EQ(ShootingSettings(2, 0.5f, 3, 0.1f).BurstCooldown(), 0.1f);
}

TEST(ShootingSettings, DpsCountsEveryBulletOfABurstButNotItsGaps) {
  struct Case {
    const char* name;
    ShootingSettings settings;
    int dps;
  };
  // Damage times bullets per burst, divided by the cooldown: 2 * 3 / 0.5 = 12, whatever the burst
  // gap. Single shots count one bullet, so 2 / 0.5 = 4. Exact halves go to the even neighbor.
  const Case cases[] = {
      {"the burst example", ShootingSettings(2, 0.5f, 3, 0.1f), 12},
      {"the burst gap does not count", ShootingSettings(2, 0.5f, 3, 5.0f), 12},
      {"one bullet per burst is a single shot", ShootingSettings(2, 0.5f, 1, 0.1f), 4},
      {"a half rounds down to even", ShootingSettings(1, 0.4f), 2},    // 2.5
      {"a half rounds up to even", ShootingSettings(7, 2.0f), 4},      // 3.5
      {"below a half rounds down", ShootingSettings(1, 0.167f), 6},    // 5.988
  };
  for (const Case& c : cases) EXPECT_EQ(c.settings.GetDPS(), c.dps) << c.name;
}

}  // namespace
}  // namespace lf::test
