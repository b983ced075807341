#pragma once
// Enemy guns on the combat range: a gun object with a muzzle, a bullet template whose every
// copy notes when it appeared, and the frame rate under the test's control.
#include <string>
#include <vector>

#include "game/combat/EnemyBulletShooter.h"
#include "tests/game/combat/EnemyFixture.h"

namespace lf::test {

// Each bullet adds the game time and frame at which it appeared.
struct Shot {
  double time;
  uint64_t frame;
};
class ShotClock : public Component {
  LF_COMPONENT(ShotClock)
 public:
  explicit ShotClock(std::vector<Shot>* out = nullptr) : out_(out) {}
  void Awake() override {
    if (out_) out_->push_back({Time::TimeSinceStart(), Time::FrameCount()});
  }

 private:
  std::vector<Shot>* out_;
};

class GunFixture : public EnemyFixture {
 protected:
  static constexpr Vec3 kMuzzleAt{0.0f, 1.0f, 5.0f};

  void SetUp() override {
    EnemyFixture::SetUp();
    shell = BulletTemplate<BallisticExplosiveBulletController>();
    shell->AddComponent<ShotClock>(&shots);
    bullet = BulletTemplate();
    bullet->AddComponent<ShotClock>(&shots);
  }

  // A gun of kind G firing `bullet` from a muzzle at kMuzzleAt that looks toward the player (-z).
  template <class G = EnemyBulletShooter>
  G* Gun(float cooldown, bool randomStart = false, const std::string& name = "Gun") {
    GameObject* o = engine.scene().CreateObject(name);
    GameObject* muzzle = engine.scene().CreateObject("Muzzle", o);
    muzzle->transform().SetPositionAndRotation(kMuzzleAt, LookRotation(Vec3(0, 0, -1)));
    auto gun = std::make_unique<G>();
    gun->bulletPrefab = bullet;
    gun->bulletSpeed = 10.0f;
    gun->bulletLifeTime = 2.0f;
    gun->bulletDamage = 3;
    gun->interactionLayerMask = interaction;
    gun->damageLayerMask = LayerMask::Of(kPlayer);
    gun->cooldown = cooldown;
    gun->randomShootingStartTime = randomStart;
    gun->muzzleTransform = muzzle;
    return static_cast<G*>(o->AddComponent(std::move(gun)));
  }

  // An enemy template with health of kind H and a gun of kind G on its root beside its
  // controller: "Hitbox" (child 0, kEnemy, a 2-unit box), "Label" (child 1, showing the
  // health) and "Muzzle" (child 2, at kMuzzleAt looking toward -z, firing `bullet`).
  template <class H, class G>
  TemplateRef EnemyWith(const std::string& name) {
    TemplateRef templ = MakeTemplate(name);
    GameObject* root = templ.Get();
    auto* controller = root->AddComponent<EnemyController>();
    auto* health = root->AddComponent<H>();
    auto* gun = root->AddComponent<G>();
    GameObject* hitbox = root->AddChild("Hitbox");
    hitbox->SetLayer(kEnemy);
    AddShape(hitbox, Vec3(2.0f));
    hitbox->AddComponent<EnemyHitBox>()->healthManager = health;
    GameObject* label = root->AddChild("Label");
    auto* indicator = label->AddComponent<HealthIndicatorController>();
    indicator->healthText = label->AddComponent<RichTextLabel>();
    health->indicatorController = indicator;
    GameObject* muzzle = root->AddChild("Muzzle");
    muzzle->transform().SetLocalPose(kMuzzleAt, LookRotation(Vec3(0, 0, -1)));
    gun->bulletPrefab = bullet;
    gun->bulletSpeed = 10.0f;
    gun->bulletLifeTime = 0.5f;
    gun->muzzleTransform = muzzle;
    controller->enemyHealthManager = health;
    controller->enemyShooter = gun;
    controller->enemyHitbox = hitbox;
    controller->bountyMultiplier = 1.0f;
    return templ;
  }

  // Game-time gaps between consecutive shots.
  std::vector<double> Gaps() const {
    std::vector<double> gaps;
    for (size_t i = 1; i < shots.size(); ++i) gaps.push_back(shots[i].time - shots[i - 1].time);
    return gaps;
  }
  std::vector<uint64_t> Frames() const {
    std::vector<uint64_t> frames;
    for (const Shot& s : shots) frames.push_back(s.frame);
    return frames;
  }

  TemplateRef bullet, shell;
  std::vector<Shot> shots;
};

}  // namespace lf::test
