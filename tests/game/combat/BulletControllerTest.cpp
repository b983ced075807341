/*
 * Fires single bullets on the fixture's range and checks where they stop, whom they damage and
 * which effect they leave. A test builds a template, places targets, calls Fire and advances whole
 * frames of 0.1 s, in which the bullet flies one unit. While the bullet lives its position is read
 * from its object; once it is gone, lastPosition holds what its teardown wrote. Cases that share a
 * test reload the scene where leftover targets or sparks could affect the next one.
 */
#include "game/combat/BulletController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/combat/CombatFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

// Targets on the path are centred at height 1 as well; with flight along +Z, a bullet's z is the
// distance it has flown.
constexpr Vec3 kMuzzle{0.0f, 1.0f, 0.0f};
constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

using BulletControllerTest = CombatFixture;

TEST_F(BulletControllerTest, LifeTimeEndsTheBulletAndZeroEndsItBeforeItMoves) {
  struct Case {
    const char* name;
    float lifeTime;
    int framesAlive;  // whole frames after which it still stands
    float lastZ;
  };
  // Each frame is 0.1 s and one unit of flight; the routine compares before its first wait.
  const Case cases[] = {
      {"zero", 0.0f, 0, 0.0f},
      {"negative", -1.0f, 0, 0.0f},
      {"a quarter second", 0.25f, 3, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateRef templ = BulletTemplate();
    Fire(templ, kMuzzle, kForward, c.lifeTime);
    // For a lifetime of zero or less this runs no frame, so the next check shows that Initialize
    // itself leaves the bullet standing. With 0.25 s, three frames carry it to z 3 and the fourth
    // ends it there, without a fourth unit.
    Step(c.framesAlive);
    EXPECT_TRUE(BulletAlive());
    Step();
    EXPECT_FALSE(BulletAlive());
    EXPECT_NEAR(lastPosition.z, c.lastZ, 1e-4f);
  }
}

TEST_F(BulletControllerTest, TimeScaleZeroNeitherMovesNorAgesNorHits) {
  GameObject* target = Target("Enemy", Vec3(0, 1, 1.5f));  // its face one unit ahead
  TemplateRef templ = BulletTemplate();
  Time::SetTimeScale(0.0f);
  Fire(templ, kMuzzle, kForward, 0.5f);
  // Five seconds of frames, ten times the lifetime, with the target's face inside the probe's
  // reach: ageing or probing while paused would show up here.
  Step(50);
  ASSERT_TRUE(BulletAlive());
  EXPECT_EQ(bulletObject->transform().Position(), kMuzzle);
  EXPECT_TRUE(Taken(target).empty());

  // The same bullet resumes and hits in one frame, which proves that the pause, not a bad setup,
  // kept the target unhurt.
  Time::SetTimeScale(1.0f);
  Step();
  EXPECT_FALSE(BulletAlive());
  EXPECT_EQ(Taken(target), std::vector<int>{kDamage});
}

TEST_F(BulletControllerTest, ProbesReachOneAndAHalfStepsAheadThenBehind) {
  struct Shape {
    const char* name;
    float faceZ;  // the face toward the bullet; the box lies beyond it
    int layer = kEnemy;
    bool trigger = false;
  };
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    const char* hit;  // null: still flying after one frame
    float lastZ;
  };
  // The bullet starts at z 0, so a face at 1.45 lies inside the 1.5 unit reach and one at 1.6
  // outside. In the case with two shapes the one behind is nearer, 0.5 against 1.2, and still
  // loses.
  const Case cases[] = {
      {"ahead, one step", {{"Front", 1.0f}}, "Front", 1.0f},
      {"ahead, just inside the probe", {{"Front", 1.45f}}, "Front", 1.45f},
      {"ahead, beyond the probe", {{"Front", 1.6f}}, nullptr, 1.0f},
      // A hit behind still moves the bullet forward by the hit distance.
      {"behind, within the probe", {{"Back", -1.0f}}, "Back", 1.0f},
      {"behind, beyond the probe", {{"Back", -1.6f}}, nullptr, 1.0f},
      {"ahead wins over behind", {{"Front", 1.2f}, {"Back", -0.5f}}, "Front", 1.2f},
      {"trigger volume ahead", {{"Zone", 1.0f, kEnemy, true}}, nullptr, 1.0f},
      {"layer outside the interaction mask", {{"Pickup", 1.0f, 3}}, nullptr, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene().Load([](Scene&) {});
    std::vector<GameObject*> shapes;
    for (const Shape& s : c.shapes) {
      // The box is one unit deep, so its centre sits half a unit beyond the face: face 1.45 gives
      // centre 1.95, face -1.0 gives -1.5.
      float centre = s.faceZ > 0 ? s.faceZ + 0.5f : s.faceZ - 0.5f;
      GameObject* o = engine.scene().CreateObject(s.name);
      o->transform().SetPosition(Vec3(0, 1, centre));
      o->SetLayer(s.layer);
      AddBox(o, Vec3(1.0f), Vec3(0.0f), s.trigger);
      // Even shapes that should be passed get a receiver: Taken reads it without a null check, and
      // an empty list then means the bullet ignored the shape.
      o->AddComponent<DamageLog>();
      shapes.push_back(o);
    }
    TemplateRef templ = BulletTemplate();
    Fire(templ, kMuzzle, kForward);
    Step();
    EXPECT_EQ(BulletAlive(), c.hit == nullptr);
    float z = BulletAlive() ? bulletObject->transform().Position().z : lastPosition.z;
    EXPECT_NEAR(z, c.lastZ, 1e-4f);
    for (GameObject* o : shapes) {
      bool isHit = c.hit && o->Name() == c.hit;
      EXPECT_EQ(Taken(o), isHit ? std::vector<int>{kDamage} : std::vector<int>{}) << o->Name();
    }
  }
}

TEST_F(BulletControllerTest, ShapeMovingInFromBehindIsHitByTheBackwardProbe) {
  GameObject* chaser = Target("Chaser", Vec3(5, 1, 0));  // off the path at first
  TemplateRef templ = BulletTemplate();
  Fire(templ, kMuzzle, kForward);
  Step();
  ASSERT_TRUE(BulletAlive());  // at z 1
  // Moved between frames, so the forward probe had no chance to meet it. From z 1 the backward
  // probe covers down to z -0.5, and the face is at 0.5.
  chaser->transform().SetPosition(Vec3(0, 1, 0));  // its face now half a unit behind the bullet
  Step();
  EXPECT_FALSE(BulletAlive());
  EXPECT_EQ(Taken(chaser), std::vector<int>{kDamage});
}

TEST_F(BulletControllerTest, SceneryEndsThePlainBulletWithoutDamageOrEffect) {
  GameObject* wall = Target("Wall", Vec3(0, 1, 1.5f), kScenery);  // a receiver, but not on a damage layer
  TemplateRef templ = BulletTemplate();
  // Effects are on, so the missing sparks below come from the wall's layer and not from the
  // switch.
  templ->GetComponent<BulletController>()->enableEffects = true;
  Fire(templ, kMuzzle, kForward);
  Step();
  EXPECT_FALSE(BulletAlive());
  EXPECT_NEAR(lastPosition.z, 1.0f, 1e-4f);
  EXPECT_TRUE(Taken(wall).empty());
  EXPECT_EQ(FindRoot("Male Spark"), nullptr);
  EXPECT_EQ(FindRoot("Female Spark"), nullptr);
}

TEST_F(BulletControllerTest, HitEffectFollowsTheCharacterAtTheMomentOfTheHit) {
  struct Case {
    const char* name;
    bool enableEffects;
    bool binAtShot, binAtHit;
    const char* effect;  // null: none
  };
  const Case cases[] = {
      {"effects off", false, true, true, nullptr},
      {"guy", true, true, true, "Male Spark"},
      {"girl", true, false, false, "Female Spark"},
      {"girl at the shot, guy at the hit", true, false, true, "Male Spark"},
      {"guy at the shot, girl at the hit", true, true, false, "Female Spark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sparks are looked up by name among the scene's roots, so one left by the previous case would
    // be mistaken for this one's.
    engine.scene().Load([](Scene&) {});
    GameObject* enemy = Target("Enemy", Vec3(0, 1, 2.1f));  // face 1.6 ahead: hit in the second frame
    TemplateRef templ = BulletTemplate();
    templ->GetComponent<BulletController>()->enableEffects = c.enableEffects;
    VarSaver::Bin = c.binAtShot;
    Fire(templ, kMuzzle, kForward);
    Step();
    ASSERT_TRUE(BulletAlive());
    // Changed while the bullet is in flight: the mixed cases fail if the effect is chosen when the
    // shot is fired.
    VarSaver::Bin = c.binAtHit;
    Step();
    EXPECT_FALSE(BulletAlive());
    EXPECT_EQ(Taken(enemy), std::vector<int>{kDamage});
    for (const char* name : {"Male Spark", "Female Spark"}) {
      GameObject* effect = FindRoot(name);
      bool expected = c.effect && std::string(c.effect) == name;
      ASSERT_EQ(effect != nullptr, expected) << name;
      if (!effect) continue;
      // At the hit point, looking along the surface normal (back toward the shooter).
      EXPECT_NEAR(glm::distance(effect->transform().Position(), Vec3(0, 1, 1.6f)), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::distance(effect->transform().Forward(), Vec3(0, 0, -1)), 0.0f, 1e-4f);
    }
  }
}

TEST_F(BulletControllerTest, ShapeOnDamageLayerWithoutReceiverTakesNothingAndIsLoggedOnce) {
  LogCapture log;
  Target("Receiverless Crate", Vec3(0, 1, 1.5f), kEnemy, /*receiver=*/false);
  TemplateRef templ = BulletTemplate();
  templ->GetComponent<BulletController>()->enableEffects = true;
  // Each pass fires a new bullet from the same template at the same crate. Both must end on it,
  // but only the first may add a warning.
  for (int shot = 0; shot < 2; ++shot) {
    Fire(templ, kMuzzle, kForward);
    Step();
    EXPECT_FALSE(BulletAlive());
  }
  ASSERT_EQ(log.Count(Log::Level::Warning), 1u);
  EXPECT_TRUE(log.Mentions("Receiverless Crate", Log::Level::Warning)) << log.Messages()[0];
}

}  // namespace
}  // namespace lf::test
