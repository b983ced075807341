#include "game/player/BulletShooter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/combat/BulletController.h"
#include "game/core/SaveKeys.h"
#include "game/player/WeaponUpgradeManager.h"
#include "game/player/PlayerFixture.h"

namespace lf::test {
namespace {

// On a bullet template: notes the frame of every bullet made from it, and the bullet itself.
class ShotLog : public Component {
  LF_COMPONENT(ShotLog)
 public:
  struct Shot {
    uint64_t frame;
    ObjectRef bullet;
  };
  explicit ShotLog(std::vector<Shot>* shots = nullptr) : shots_(shots) {}
  void Awake() override { shots_->push_back({Time::FrameCount(), &gameObject()}); }

 private:
  std::vector<Shot>* shots_;
};

// The gun stands at the origin looking along +z, its muzzle one unit ahead; targets are plain
// objects (the gun reads only their positions).
class BulletShooterTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    bulletTemplate = GameObject::CreateDetached("Bullet");
    bulletTemplate->AddComponent<ShotLog>(&shots);
    bulletTemplate->AddComponent<BulletController>();
  }

  void LoadGun(int storedLevel = 0) {
    Store::SetInt(SaveKeys::WeaponUpgradeLevel, storedLevel);
    Load([this](Scene& s) {
      manager = s.CreateObject("Weapon")->AddComponent<WeaponUpgradeManager>();
      GameObject* gunObject = s.CreateObject("Gun");
      muzzle = s.CreateObject("Muzzle", gunObject);
      muzzle->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
      gun = gunObject->AddComponent<BulletShooter>();
      gun->bulletPrefab = TemplateRef(bulletTemplate.get(), "Bullet");
      gun->bulletSpeed = 30.0f;
      gun->bulletLifeTime = 2.0f;
      gun->damageLayerMask = LayerMask::Of(2);
      gun->interactionLayerMask = LayerMask::Of(2) | LayerMask::Of(5);
      gun->maxShootAngle = 30.0f;
      gun->muzzleTransform = muzzle;
      gun->_upgradeManager = manager;
    });
  }
  // A target `degrees` off the gun's forward axis, ten units away.
  GameObject* TargetAt(float degrees) {
    GameObject* o = engine.scene().CreateObject("Target");
    o->transform().SetPosition(EulerToQuat(Vec3(0.0f, degrees, 0.0f)) * Vec3(0.0f, 0.0f, 10.0f));
    return o;
  }
  void Announce(GameObject* target) {
    Events().PlayerTargetChangeEvent.Target = target;
    Broadcast(Events().PlayerTargetChangeEvent);
  }
  void StepAt(float dt, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  std::vector<uint64_t> ShotFrames() const {
    std::vector<uint64_t> frames;
    for (const auto& s : shots) frames.push_back(s.frame);
    return frames;
  }

  std::unique_ptr<GameObject> bulletTemplate;
  std::vector<ShotLog::Shot> shots;
  WeaponUpgradeManager* manager = nullptr;
  BulletShooter* gun = nullptr;
  GameObject* muzzle = nullptr;
};

// The frame that runs the cooldown out does not fire; the next one does.
TEST_F(BulletShooterTest, FiresOnTheFrameAfterTheCountdown) {
  struct Case {
    const char* name;
    float dt;
    uint64_t framesApart;
  };
  const Case cases[] = {
      {"64 Hz: 64 steps sum to exactly 1 s", 1.0f / 64.0f, 65},
      {"near 60 Hz, with 60 steps reaching 1 s", 0.0166666824f, 61},
      {"60 Hz in single precision: 60 steps sum to a hair under 1 s", 1.0f / 60.0f, 62},
  };
  for (const Case& c : cases) {
    Time::Reset();
    shots.clear();
    LoadGun();  // level 0: one shot a second
    Announce(TargetAt(0.0f));
    StepAt(c.dt, 3 * static_cast<int>(c.framesApart));
    ASSERT_EQ(shots.size(), 3u) << c.name;
    // The cooldown starts full at the first frame, which already counts down.
    EXPECT_EQ(ShotFrames(), (std::vector<uint64_t>{c.framesApart, 2 * c.framesApart, 3 * c.framesApart})) << c.name;
    engine.scene().Unload();
  }
}

TEST_F(BulletShooterTest, TargetExactlyOnTheConesEdgeIsNotFiredAt) {
  LoadGun();
  gun->maxShootAngle = 45.0f;
  Step();
  float before = gun->Cooldown();
  GameObject* edge = engine.scene().CreateObject("Edge");
  edge->transform().SetPosition(Vec3(10.0f, 0.0f, 10.0f));
  ASSERT_EQ(AngleBetween(Vec3(0.0f, 0.0f, 1.0f), edge->transform().Position()), 45.0f);
  Announce(edge);
  Step(100);
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(gun->Cooldown(), before);
  Announce(TargetAt(44.9f));
  Step(100);
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(BulletShooterTest, CooldownHoldsWithoutATargetInTheCone) {
  LoadGun();
  GameObject* target = TargetAt(0.0f);
  Announce(target);
  Step(70);  // one shot at frame 61, then 9 frames of the next countdown
  ASSERT_EQ(shots.size(), 1u);
  float held = gun->Cooldown();
  target->transform().SetPosition(Vec3(10.0f, 0.0f, -1.0f));  // behind the gun's side
  Step(100);
  EXPECT_EQ(gun->Cooldown(), held);
  Announce(nullptr);
  Step(10);
  EXPECT_EQ(gun->Cooldown(), held);
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(BulletShooterTest, RunOutCooldownFiresTheFrameATargetEnters) {
  LoadGun();
  GameObject* target = TargetAt(0.0f);
  Announce(target);
  Step(61);  // the countdown is over; the next frame in the cone fires
  Announce(nullptr);
  Step(30);
  EXPECT_TRUE(shots.empty());
  Announce(target);
  Step();
  EXPECT_EQ(ShotFrames(), std::vector<uint64_t>{92});
}

TEST_F(BulletShooterTest, DestroyedTargetStopsFireUntilANewOne) {
  LoadGun();
  GameObject* target = TargetAt(0.0f);
  Announce(target);
  Step(61);
  engine.scene().Destroy(target);
  Step(100);  // the destroy takes effect at the end of the first of these frames, which fires
  EXPECT_EQ(shots.size(), 1u);
  Announce(TargetAt(5.0f));
  Step(61);
  EXPECT_EQ(shots.size(), 1u);
  Step();
  EXPECT_EQ(shots.size(), 2u);
}

TEST_F(BulletShooterTest, NoShotAfterGameOver) {
  LoadGun();
  Announce(TargetAt(0.0f));
  Step(30);
  Broadcast(Events().GameOverEvent);
  Step(200);
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(gun->IsActive());
}

TEST_F(BulletShooterTest, BulletLeavesTheMuzzleAlongItWithTheGunsValues) {
  LoadGun(/*storedLevel=*/13);  // 3 damage a bullet
  // The muzzle turned up and to the side: the bullet flies its way, not the target's.
  muzzle->transform().SetRotation(EulerToQuat(Vec3(-20.0f, 40.0f, 0.0f)));
  muzzle->transform().SetPosition(Vec3(0.5f, 1.0f, 1.0f));
  Step();
  gun->ShootBullet();
  ASSERT_EQ(shots.size(), 1u);
  GameObject* shot = shots[0].bullet.Get();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->transform().Position(), Vec3(0.5f, 1.0f, 1.0f));
  EXPECT_LT(AngleBetween(shot->transform().Forward(), muzzle->transform().Forward()), 1e-3f);
  EXPECT_NEAR(shot->transform().Right().y, 0.0f, 1e-5f);  // upright: world up is its up
  const BulletController* bullet = shot->GetComponent<BulletController>();
  EXPECT_FLOAT_EQ(bullet->speed, 30.0f);
  EXPECT_FLOAT_EQ(bullet->lifeTime, 2.0f);
  EXPECT_EQ(bullet->damage, 3);
  EXPECT_EQ(bullet->interactionLayerMask, LayerMask::Of(2) | LayerMask::Of(5));
  EXPECT_EQ(bullet->damageLayerMask, LayerMask::Of(2));
}

TEST_F(BulletShooterTest, NewMuzzleTakesOverAtOnce) {
  LoadGun();
  GameObject* other = engine.scene().CreateObject("Other Muzzle");
  other->transform().SetPosition(Vec3(-1.0f, 2.0f, 0.0f));
  gun->SetMuzzleTransform(other);
  gun->ShootBullet();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].bullet->transform().Position(), Vec3(-1.0f, 2.0f, 0.0f));
}

// A burst's first bullet leaves at once, the next each after burstCooldown of frame time;
// nothing stops a burst that has begun.
TEST_F(BulletShooterTest, BurstSpacesItsBulletsAndAlwaysCompletes) {
  LoadGun();
  Step();
  shots.clear();
  uint64_t start = Time::FrameCount();
  gun->StartRoutine(gun->BurstCor(3, 0.04f));  // 3 frames at 60 Hz
  Broadcast(Events().GameOverEvent);
  Step(10);
  EXPECT_EQ(ShotFrames(), (std::vector<uint64_t>{start, start + 3, start + 6}));
}

}  // namespace
}  // namespace lf::test
