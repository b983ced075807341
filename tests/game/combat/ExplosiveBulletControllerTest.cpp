/*
 * Fires explosive bullets along +z and checks what the blast does: who is damaged, how many times,
 * and which object the effect hangs from. The tests place targets around the expected hit point,
 * fire one bullet and run a single Step, in which the bullet must both hit and disappear. Damage
 * is then read back per receiver with Taken, where an empty list means the blast did not reach it
 * or passed it over.
 */
#include "game/combat/ExplosiveBulletController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/combat/CombatFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

constexpr Vec3 kMuzzle{0.0f, 1.0f, 0.0f};
constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr Vec3 kHitPoint{0.0f, 1.0f, 1.0f};  // on the face of a wall centred at z 1.5

using ExplosiveBulletControllerTest = CombatFixture;

TEST_F(ExplosiveBulletControllerTest, SceneryHitDamagesReceiversOnDamageLayersWithinTheRadius) {
  // The wall is 1 deep, so its front face lies at z 1.5 - 0.5 = 1 and the bullet flying along z
  // from kMuzzle stops at kHitPoint.
  Target("Wall", Vec3(0, 1, 1.5f), kScenery, /*receiver=*/false, Vec3(4, 4, 1));
  // Standing 1.5 to the side keeps this target off the bullet's path, so its damage can come from
  // the blast alone.
  GameObject* near = Target("Near", kHitPoint + Vec3(1.5f, 0, -0.5f), kEnemy, true, Vec3(0.5f));
  GameObject* player = Target("Player", kHitPoint + Vec3(-1.2f, 0, -0.5f), kPlayer, true, Vec3(0.5f));
  // The nearest side of this box is still 4 - 0.25 = 3.75 away from the hit point, which has to be
  // beyond the blast radius.
  GameObject* far = Target("Far", kHitPoint + Vec3(4, 0, -0.5f), kEnemy, true, Vec3(0.5f));
  // The crate is closer to the hit point than Near is, so distance cannot be the reason that it
  // takes no damage.
  GameObject* crate = Target("Crate", kHitPoint + Vec3(0, 1.2f, -0.5f), kScenery, true, Vec3(0.5f));
  TemplateRef templ = BulletTemplate<ExplosiveBulletController>();
  Fire<ExplosiveBulletController>(templ, kMuzzle, kForward);
  Step();
  EXPECT_FALSE(BulletAlive());
  EXPECT_EQ(Taken(near), std::vector<int>{kDamage});
  EXPECT_EQ(Taken(player), std::vector<int>{kDamage});
  EXPECT_TRUE(Taken(far).empty());
  EXPECT_TRUE(Taken(crate).empty());  // a receiver, but not on a damage layer
}

TEST_F(ExplosiveBulletControllerTest, ExplosionSticksToTheHitObjectAtTheHitPoint) {
  struct Case {
    const char* name;
    bool onBody;  // the hit shape is a child of a kinematic body: the body's object is the hit object
  };
  const Case cases[] = {{"scenery", false}, {"shape of a body", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading an empty scene removes the previous case's wall and effect, which would otherwise
    // stand in the same place.
    engine.scene().Load([](Scene&) {});
    GameObject* holder = engine.scene().CreateObject("Truck");
    holder->transform().SetPosition(Vec3(0, 1, 1.5f));
    if (c.onBody) {
      auto body = std::make_unique<Rigidbody>();
      // Kinematic and without gravity, the body stays where it was put during the Step, so the
      // wall's face is still at z 1 when the bullet arrives.
      body->isKinematic = true;
      body->useGravity = false;
      holder->AddComponent(std::move(body));
    }
    GameObject* wall = engine.scene().CreateObject("Wall", holder);
    wall->transform().SetLocalPosition(Vec3(0.0f));
    wall->SetLayer(kScenery);
    AddBox(wall, Vec3(4, 4, 1));
    GameObject* hitObject = c.onBody ? holder : wall;

    TemplateRef templ = BulletTemplate<ExplosiveBulletController>();
    Fire<ExplosiveBulletController>(templ, kMuzzle, kForward);
    Step();
    EXPECT_FALSE(BulletAlive());
    // With a body the effect joins Wall under the truck, making two children; without one it is
    // the wall's first child. In both cases it is the last child.
    ASSERT_EQ(hitObject->ChildCount(), c.onBody ? 2u : 1u);
    GameObject* effect = hitObject->Child(hitObject->ChildCount() - 1);
    EXPECT_EQ(effect->Name(), "Explosion");
    EXPECT_NEAR(glm::distance(effect->transform().Position(), kHitPoint), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(effect->transform().Forward(), kForward), 0.0f, 1e-4f);  // no rotation

    // Moving the holder carries the effect along in both cases, because the wall is itself a child
    // of the holder.
    holder->transform().Translate(Vec3(3, 0, 0), Space::World);
    EXPECT_NEAR(glm::distance(effect->transform().Position(), kHitPoint + Vec3(3, 0, 0)), 0.0f, 1e-4f);
  }
}

TEST_F(ExplosiveBulletControllerTest, ReceiverWithTwoShapesInTheBallTakesTheDamageTwice) {
  Target("Wall", Vec3(0, 1, 1.5f), kScenery, false, Vec3(4, 4, 1));
  GameObject* tank = engine.scene().CreateObject("Tank");
  tank->transform().SetPosition(kHitPoint + Vec3(0, 0, -1));
  tank->SetLayer(kEnemy);
  // The two boxes leave a gap from x -0.3 to 0.3 and end at y 1.2, so the bullet flying at x 0, y
  // 1.5 misses them and explodes on the wall behind.
  AddBox(tank, Vec3(0.4f), Vec3(-0.5f, 0, 0));
  AddBox(tank, Vec3(0.4f), Vec3(0.5f, 0, 0));
  tank->AddComponent<DamageLog>();
  TemplateRef templ = BulletTemplate<ExplosiveBulletController>();
  Fire<ExplosiveBulletController>(templ, kMuzzle + Vec3(0, 0.5f, 0), kForward);
  Step();
  EXPECT_FALSE(BulletAlive());
  // Damage goes out per shape found in the blast, not per receiver, so one tank with two boxes
  // logs two hits.
  EXPECT_EQ(Taken(tank), (std::vector<int>{kDamage, kDamage}));
}

TEST_F(ExplosiveBulletControllerTest, DirectHitOnAShapeWithoutReceiverStillDamagesTheOthers) {
  LogCapture quiet;  // keeps the hollow shape's warning off the output
  // The shape hit directly is on a damage layer but has nothing to receive the damage; the blast
  // must carry on past it to reach the neighbour.
  Target("Hollow Enemy", Vec3(0, 1, 1.5f), kEnemy, /*receiver=*/false);
  GameObject* neighbour = Target("Neighbour", kHitPoint + Vec3(1.2f, 0, 0), kEnemy, true, Vec3(0.5f));
  TemplateRef templ = BulletTemplate<ExplosiveBulletController>();
  Fire<ExplosiveBulletController>(templ, kMuzzle, kForward);
  Step();
  EXPECT_FALSE(BulletAlive());
  EXPECT_EQ(Taken(neighbour), std::vector<int>{kDamage});
}

}  // namespace
}  // namespace lf::test
