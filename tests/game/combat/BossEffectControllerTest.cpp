#include "game/combat/BossEffectController.h"

#include <gtest/gtest.h>

#include "game/combat/DebrisRemover.h"
#include "tests/game/combat/DeathEffectFixture.h"

namespace lf::test {
namespace {

// A boss standing at x 0, z 10 with its explosion point 1 unit up, a turret on top and a
// wheel at its side.
class BossEffectControllerTest : public DeathEffectFixture {
 protected:
  void MakeBoss(float height = 0.0f) {
    boss = engine.scene().CreateObject("Boss");
    boss->transform().SetPosition(Vec3(0, height, 10));
    point = engine.scene().CreateObject("Explosion Point", boss);
    point->transform().SetLocalPosition(Vec3(0, 1, 0));
    turret = Part("Turret", boss, Vec3(0, 2.5f, 0));
    wheel = Part("Wheel", boss, Vec3(1.5f, 0.5f, 0));
    effect = boss->AddComponent<BossEffectController>();
    effect->explosionEffect = explosion;
    effect->layerMask = LayerMask::Of(kGround);
    effect->explosionPoint = point;
    effect->rigidbodies = {Ref<Rigidbody>(turret), Ref<Rigidbody>(wheel)};
  }

  GameObject* boss = nullptr;
  GameObject* point = nullptr;
  Rigidbody* turret = nullptr;
  Rigidbody* wheel = nullptr;
  BossEffectController* effect = nullptr;
};

TEST_F(BossEffectControllerTest, ExplosionIsPlacedOnGroundFoundWithin10UnitsBelowThePoint) {
  struct Case {
    const char* name;
    float pointHeight;  // above the ground's top
    int groundLayer;
    bool trigger;
    bool placed;
  };
  const Case cases[] = {
      {"ground 1 below", 1.0f, kGround, false, true},
      {"ground 9.9 below", 9.9f, kGround, false, true},
      {"ground 10.1 below", 10.1f, kGround, false, false},
      {"another layer", 1.0f, kScenery, false, false},
      {"a trigger volume", 1.0f, kGround, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    GameObject* ground = Ground(0.0f, c.groundLayer, c.trigger);
    MakeBoss(c.pointHeight - 1.0f);
    Step();
    effect->DeathEffect();
    GameObject* placed = ground->ChildCount() ? ground->Child(0) : nullptr;
    ASSERT_EQ(placed != nullptr, c.placed);
    EXPECT_EQ(FindRoot("Explosion"), nullptr) << "never left loose in the scene";
    if (!placed) continue;
    EXPECT_EQ(placed->Name(), "Explosion");
    EXPECT_NEAR(glm::distance(placed->transform().Position(), Vec3(0, 0, 10)), 0.0f, 1e-4f);
    ground->transform().Translate(Vec3(0, 0, -4), Space::World);  // the road scrolls on
    EXPECT_NEAR(glm::distance(placed->transform().Position(), Vec3(0, 0, 6)), 0.0f, 1e-4f);
  }
}

// Clear of the ground, where a spinning part would roll off any way at the first step.
TEST_F(BossEffectControllerTest, PartsFlyLooseSpinningAndOutliveTheBoss) {
  Ground();
  MakeBoss(5.0f);
  Step();
  Vec3 turretAt = turret->transform().Position();
  effect->DeathEffect();
  for (Rigidbody* part : {turret, wheel}) {
    EXPECT_EQ(part->gameObject().Parent(), nullptr);
    EXPECT_FALSE(part->isKinematic);
    EXPECT_TRUE(part->useGravity);
    EXPECT_NE(part->gameObject().GetComponent<DebrisRemover>(), nullptr);
  }
  EXPECT_NEAR(glm::distance(turret->transform().Position(), turretAt), 0.0f, 1e-4f) << "detached where it stood";
  ObjectRef turretObject(&turret->gameObject());
  engine.scene().Destroy(boss);
  Step();
  EXPECT_TRUE(turretObject);
  // The blast pushes away from the point: the turret above it goes up, the wheel to its side out.
  EXPECT_GT(turret->Velocity().y, 0.0f);
  EXPECT_GT(wheel->Velocity().x, 0.0f);
  EXPECT_GT(glm::length(turret->AngularVelocity()), 0.0f);
}

TEST_F(BossEffectControllerTest, ABossWithoutLooseParts) {
  Ground();
  MakeBoss();
  effect->rigidbodies.clear();
  Step();
  effect->DeathEffect();
  EXPECT_EQ(turret->gameObject().Parent(), boss);
  EXPECT_TRUE(turret->isKinematic);
}

}  // namespace
}  // namespace lf::test
