#include "game/combat/EnemyBulletShooter.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "tests/game/combat/GunFixture.h"

namespace lf::test {
namespace {

constexpr float kExactDt = 0.125f;  // a binary fraction: countdowns reach 0 exactly

class EnemyBulletShooterTest : public GunFixture {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kExactDt);
  }
  // Shot frames counted from `base`, the frame before the first one run.
  std::vector<uint64_t> FramesSince(uint64_t base) const {
    std::vector<uint64_t> out;
    for (uint64_t f : Frames()) out.push_back(f - base);
    return out;
  }
};

TEST_F(EnemyBulletShooterTest, CountdownFiresTheFrameAfterItRunsOut) {
  struct Case {
    const char* name;
    bool switchedOn;
    float cooldown;
    int frames;
    std::vector<uint64_t> shotFrames;  // counted from the switch
  };
  const Case cases[] = {
      {"never switched on", false, 0.5f, 80, {}},
      {"never switched on, no cooldown", false, 0.0f, 80, {}},
      // Four frames of 0.125 s run the half second out; the fifth fires and the count starts again.
      {"half a second", true, 0.5f, 16, {5, 10, 15}},
      {"no cooldown", true, 0.0f, 4, {1, 2, 3, 4}},
      {"a cooldown below 0", true, -1.0f, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    shots.clear();
    EnemyBulletShooter* gun = Gun(c.cooldown);
    gun->SetActive(c.switchedOn);
    uint64_t base = Time::FrameCount();
    Run(c.frames);
    EXPECT_EQ(FramesSince(base), c.shotFrames);
  }
}

TEST_F(EnemyBulletShooterTest, SwitchingOffHoldsTheCountdownAndOnContinuesIt) {
  EnemyBulletShooter* gun = Gun(0.5f);
  gun->SetActive(true);
  Run(2);  // 0.25 s left
  gun->SetActive(false);
  Run(10);
  EXPECT_TRUE(shots.empty());
  gun->SetActive(true);
  uint64_t base = Time::FrameCount();
  Run(3);
  EXPECT_EQ(FramesSince(base), std::vector<uint64_t>{3});
}

TEST_F(EnemyBulletShooterTest, RandomStartSpreadsTheFirstShotsOverOneCooldown) {
  struct Case {
    const char* name;
    bool randomStart;
    size_t minDistinctFrames;  // of the first shots
  };
  const Case cases[] = {{"fixed start", false, 1}, {"random start", true, 4}};
  constexpr int kGuns = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    shots.clear();
    for (int i = 0; i < kGuns; ++i) Gun(1.0f, c.randomStart)->SetActive(true);
    uint64_t base = Time::FrameCount();
    // A gun's second shot comes nine frames after its first at the earliest: up to frame 9
    // every shot is a first shot.
    Run(9);
    ASSERT_EQ(shots.size(), static_cast<size_t>(kGuns));
    std::vector<uint64_t> frames = FramesSince(base);
    std::set<uint64_t> distinct(frames.begin(), frames.end());
    EXPECT_GE(distinct.size(), c.minDistinctFrames);
    // From the first active frame to the full cooldown (eight frames) plus the firing frame.
    EXPECT_GE(*distinct.begin(), 1u);
    EXPECT_LE(*distinct.rbegin(), 9u);
    if (!c.randomStart) {
      EXPECT_EQ(distinct, std::set<uint64_t>{9});
    }
  }
}

TEST_F(EnemyBulletShooterTest, BulletDamageComesFromThePlayersMaximumArmor) {
  struct Case {
    int maxArmor;
    float multiplier;
    int damage;
  };
  const Case cases[] = {
      {0, 1.0f, 1}, {4, 1.0f, 1}, {5, 1.0f, 2}, {9, 1.0f, 2}, {10, 1.0f, 3},
      {4, 1.5f, 1},  // 1.5 truncated
      {5, 1.5f, 3}, {-4, 1.0f, 1},  // the division truncates toward zero
      {INT_MAX, 6.0f, INT_MAX},     // a stored maximum health beyond any game: stops at the largest int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "armor " << c.maxArmor << ", multiplier " << c.multiplier);
    EnemyBulletShooter* gun = Gun(0.0f);
    gun->damageMultiplier = c.multiplier;
    gun->Initialize(c.maxArmor);
    EXPECT_EQ(gun->GetDamage(), c.damage);
  }
}

TEST_F(EnemyBulletShooterTest, ShotLeavesTheMuzzleAlongItsForwardAxisWithTheGunsValues) {
  EnemyBulletShooter* gun = Gun(5.0f);
  gun->Initialize(7);
  gun->SetActive(true);
  Run(41);  // 5 s of the first countdown, then the shot
  ASSERT_EQ(shots.size(), 1u);
  GameObject* shot = FindRoot("BulletController");
  ASSERT_NE(shot, nullptr);
  auto* b = shot->GetComponent<BulletController>();
  EXPECT_EQ(b->damage, 2);
  EXPECT_EQ(b->speed, 10.0f);
  EXPECT_EQ(b->lifeTime, 2.0f);
  EXPECT_EQ(b->interactionLayerMask, interaction);
  EXPECT_EQ(b->damageLayerMask, LayerMask::Of(kPlayer));
  // Placed at the muzzle looking toward -z; it has made one step of its flight since.
  EXPECT_NEAR(glm::distance(shot->transform().Position(), kMuzzleAt + Vec3(0, 0, -10.0f * kExactDt)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(shot->transform().Forward(), Vec3(0, 0, -1)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace lf::test
