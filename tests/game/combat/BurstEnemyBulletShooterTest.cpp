#include "game/combat/BurstEnemyBulletShooter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/combat/GunFixture.h"

namespace lf::test {
namespace {

class BurstEnemyBulletShooterTest : public GunFixture {
 protected:
  BurstEnemyBulletShooter* Burst(float cooldown, int bullets, float interval) {
    auto* gun = Gun<BurstEnemyBulletShooter>(cooldown);
    gun->bulletsPerBurst = bullets;
    gun->burstInterval = interval;
    return gun;
  }
  void Run(float dt, double seconds) {
    for (double t = 0.0; t < seconds; t += dt) engine.Frame(dt);
  }

  // An enemy whose gun is a burst gun, scaled by the manager so that it can die.
  struct BurstEnemy {
    GameObject* root;
    EnemyHealthManager* health;
    BurstEnemyBulletShooter* gun;
  };
  BurstEnemy SpawnBurstEnemy(int bullets, float interval) {
    TemplateRef templ = EnemyWith<EnemyHealthManager, BurstEnemyBulletShooter>("Burst Gunner");
    auto* gun = templ->GetComponent<BurstEnemyBulletShooter>();
    gun->bulletsPerBurst = bullets;
    gun->burstInterval = interval;
    GameObject* enemy = engine.scene().Instantiate(*templ, Vec3(0.0f), kIdentity);
    return {enemy, enemy->GetComponent<EnemyHealthManager>(), enemy->GetComponent<BurstEnemyBulletShooter>()};
  }
};

TEST_F(BurstEnemyBulletShooterTest, BulletsOfABurstLeaveAtZeroThenEveryIntervalWhateverTheFrameRate) {
  struct Case {
    const char* name;
    float dt;
  };
  const Case cases[] = {{"30 Hz", 1.0f / 30.0f}, {"60 Hz", 1.0f / 60.0f}, {"144 Hz", 1.0f / 144.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    shots.clear();
    Burst(1.0f, 3, 0.2f)->SetActive(true);
    double start = Time::TimeSinceStart();
    Run(c.dt, 1.9);  // one burst: the next starts a second after this one
    ASSERT_EQ(shots.size(), 3u);
    // The burst starts on the frame after the countdown runs out.
    EXPECT_NEAR(shots[0].time - start, 1.0 + c.dt, c.dt + 1e-4);
    // Each wait is at least the interval of frame time, and ends on the first frame past it.
    for (double gap : Gaps()) {
      EXPECT_GE(gap, 0.2 - 1e-4);
      EXPECT_LT(gap, 0.2 + c.dt + 1e-4);
    }
  }
}

TEST_F(BurstEnemyBulletShooterTest, BurstsOverlapWhenTheCooldownIsShorterThanABurst) {
  // 0.125 s frames: a burst every third frame, its bullets two frames apart.
  Burst(0.25f, 3, 0.25f)->SetActive(true);
  uint64_t base = Time::FrameCount();
  for (int i = 0; i < 10; ++i) engine.Frame(0.125f);
  std::vector<uint64_t> frames;
  for (uint64_t f : Frames()) frames.push_back(f - base);
  // Bursts from frames 3 (3, 5, 7), 6 (6, 8, 10) and 9 (9).
  EXPECT_EQ(frames, (std::vector<uint64_t>{3, 5, 6, 7, 8, 9, 10}));
}

TEST_F(BurstEnemyBulletShooterTest, BurstSizeAndIntervalEdges) {
  struct Case {
    const char* name;
    int bullets;
    float interval;
    size_t shotsInFirstFrame;
  };
  const Case cases[] = {
      {"no bullets", 0, 0.2f, 0},
      {"negative count", -2, 0.2f, 0},
      {"no interval: the whole burst at once", 3, 0.0f, 3},
      {"negative interval", 4, -1.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    shots.clear();
    Burst(10.0f, c.bullets, c.interval)->SetActive(true);
    Run(0.125f, 10.0);  // the countdown
    EXPECT_TRUE(shots.empty());
    engine.Frame(0.125f);
    EXPECT_EQ(shots.size(), c.shotsInFirstFrame);
  }
}

TEST_F(BurstEnemyBulletShooterTest, BurstOutlivesItsEnemysDeathButNotItsBody) {
  Manager();
  AnnounceStats(/*damage=*/10, /*maxArmor=*/0);
  struct Case {
    const char* name;
    int bullets;
    float interval;
    size_t shots;  // all told
  };
  const Case cases[] = {
      {"the burst ends after the death", 3, 0.5f, 3},
      // The body goes five seconds after the death, and the burst with it: one bullet at the
      // death, ten more in those five seconds.
      {"the body goes first", 100, 0.5f, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shots.clear();
    BurstEnemy enemy = SpawnBurstEnemy(c.bullets, c.interval);
    ObjectRef body = enemy.root;
    enemy.gun->SetActive(true);
    engine.Frame(0.125f);  // the first burst begins
    ASSERT_EQ(shots.size(), 1u);
    enemy.health->TakeDamage(1000);
    EXPECT_FALSE(enemy.gun->IsActive());
    Run(0.125f, 8.0);
    EXPECT_FALSE(body);
    EXPECT_EQ(shots.size(), c.shots);
  }
}

}  // namespace
}  // namespace lf::test
