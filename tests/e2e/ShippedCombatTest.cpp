// The shipped shots and their effects, run in the shipped scene: each bullet flies and ends,
// a hit shows the effect of the character in play, and every effect removes itself.
#include <gmock/gmock.h>

#include <string>

#include "ShippedScene.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "game/combat/BulletController.h"
#include "game/combat/IHitbox.h"
#include "game/core/VarSaver.h"

namespace lf::test {
namespace {

// Sums the damage instead of noting a hit, so a shot that struck twice would show as 6 rather than
// 3.
class CountingHitbox : public Component, public IHitbox {
  LF_COMPONENT(CountingHitbox)
 public:
  void TakeDamage(int damage) override { taken += damage; }
  int taken = 0;
};

class ShippedCombatTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    Load();
    // The frame counts below assume game time at normal speed; another scale would change how far
    // a shot gets in the same number of steps.
    Time::SetTimeScale(1.0f);
  }

  const GameObject& Template(const std::string& name) {
    const GameObject* templ = Content().FindTemplate(name);
    if (!templ) ADD_FAILURE() << "no shipped template " << name;
    assert(templ && "the test names shipped templates");
    return *templ;
  }

  // As a gun fires: at the muzzle, looking along its forward axis, initialised at once.
  ObjectRef Fire(const std::string& bullet, Vec3 muzzle, Vec3 forward, LayerMask interaction, LayerMask damage) {
    GameObject* shot = engine().scene().Instantiate(Template(bullet), muzzle, LookRotation(forward));
    // Speed 20, a life of one second and damage 3: the distances, step counts and expected damage
    // in the tests follow from these.
    shot->GetComponent<BulletController>()->Initialize(20.0f, 1.0f, 3, interaction, damage);
    // Returned as an ObjectRef, which turns false once the shot is destroyed, so callers can test
    // for its end without touching a dead object.
    return shot;
  }

  // A mask that can be joined with others by |, whereas SetLayer takes the bare index.
  LayerMask Layer(const char* name) { return LayerMask::Of(Content().LayerIndex(name)); }

  // High above the road, clear of everything the scene holds.
  static constexpr Vec3 kRange{0.0f, 30.0f, 0.0f};
};

TEST_F(ShippedCombatTest, EveryShotEndsWithinItsLifeTime) {
  for (const char* bullet : {"Player Bullet", "Enemy Bullet", "Explosive Bullet", "Mortar Shell"}) {
    SCOPED_TRACE(bullet);
    ObjectRef shot = Fire(bullet, kRange, Vec3(0, 0, 1), Layer("Enemy"), Layer("Enemy"));
    // At 60 steps a second, 55 steps are about 0.92 s, just inside the one-second life; the 8 more
    // make 63, about 1.05 s, just past it.
    Step(55);
    EXPECT_TRUE(shot);
    Step(8);
    EXPECT_FALSE(shot);
  }
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

TEST_F(ShippedCombatTest, HitShowsTheSparkOfTheCharacterInPlayAndTheSparkGoesByItself) {
  for (bool guy : {true, false}) {
    SCOPED_TRACE(guy ? "guy" : "girl");
    VarSaver::Bin = guy;
    GameObject* target = engine().scene().CreateObject("Target");
    target->SetLayer(Content().LayerIndex("Enemy"));
    target->transform().SetPosition(kRange + Vec3(0, 0, 4));
    target->AddComponent<BoxCollider>();
    auto* hitbox = target->AddComponent<CountingHitbox>();
    Fire("Player Bullet", kRange, Vec3(0, 0, 1), Layer("Enemy") | Layer("Obstacle"), Layer("Enemy"));
    // The target is 4 units off, about 0.2 s or 12 steps at speed 20, so 20 steps cover the hit
    // while the spark still shows.
    Step(20);
    EXPECT_EQ(hitbox->taken, 3);
    ObjectRef spark = engine().scene().Find(guy ? "Hit Spark Male" : "Hit Spark Female");
    // Must stop here on failure: an empty reference would also satisfy the later check that the
    // spark has gone.
    ASSERT_TRUE(spark);
    EXPECT_EQ(engine().scene().Find(guy ? "Hit Spark Female" : "Hit Spark Male"), nullptr);
    Step(60);
    EXPECT_FALSE(spark);
    // The second pass puts its target in the same place, so this one must be gone before the next
    // shot.
    engine().scene().Destroy(target);
    Step();
  }
}

TEST_F(ShippedCombatTest, ExplosionRidesWithWhatWasHitAndGoesByItself) {
  GameObject* wall = engine().scene().CreateObject("Wall");
  wall->SetLayer(Content().LayerIndex("Obstacle"));
  wall->transform().SetPosition(kRange + Vec3(0, 0, 4));
  wall->AddComponent<BoxCollider>();
  // The wall's layer is in the interaction mask but not in the damage mask, so the shell is
  // stopped by something it does not hurt.
  Fire("Mortar Shell", kRange, Vec3(0, 0, 1), Layer("Obstacle"), Layer("Player"));
  Step(20);
  // Searched from the wall, not the scene, which shows that the explosion is attached to what was
  // hit.
  ObjectRef explosion = wall->Find("Explosion");
  ASSERT_TRUE(explosion);
  Step(60);
  EXPECT_FALSE(explosion);
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lf::test
