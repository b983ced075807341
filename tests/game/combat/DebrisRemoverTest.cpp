#include "game/combat/DebrisRemover.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/combat/BossEffectController.h"
#include "tests/game/combat/DeathEffectFixture.h"

namespace lf::test {
namespace {

class DebrisRemoverTest : public DeathEffectFixture {
 protected:
  // A loose box at `at` with a remover of the given delays.
  GameObject* Loose(Vec3 at, float removeDelay = 1.0f, float maxLifeTime = 30.0f) {
    Rigidbody* body = Part("Part", nullptr, at);
    body->isKinematic = false;
    body->useGravity = true;
    auto* remover = body->gameObject().AddComponent<DebrisRemover>();
    remover->removeDelay = removeDelay;
    remover->maxLifeTime = maxLifeTime;
    return &body->gameObject();
  }
  // Frames until `o` is gone, at most `limit` seconds; -1 if it stays.
  float SecondsUntilGone(GameObject* o, float limit) {
    ObjectRef ref(o);
    for (float t = 0.0f; t < limit; t += kDt) {
      Step();
      if (!ref) return t + kDt;
    }
    return -1.0f;
  }
};

TEST_F(DebrisRemoverTest, APartAtRestGoesAfterTheDelayAndOneInFlightStays) {
  Ground();
  GameObject* resting = Loose(Vec3(0, 0.5f, 10), 1.0f);
  GameObject* falling = Loose(Vec3(5, 80, 10), 1.0f);
  ObjectRef fallingRef(falling);
  float gone = SecondsUntilGone(resting, 3.0f);
  EXPECT_GE(gone, 1.0f);
  EXPECT_LE(gone, 1.5f);
  EXPECT_TRUE(fallingRef) << "still falling in view";
}

TEST_F(DebrisRemoverTest, APartOutOfViewGoesAfterTheDelayEvenWhileMoving) {
  MainCamera();
  GameObject* behind = Loose(Vec3(0, 40, -40), 1.0f);  // falls behind the camera
  GameObject* ahead = Loose(Vec3(0, 8, 40), 1.0f);     // falls in view for seconds
  ObjectRef aheadRef(ahead);
  float gone = SecondsUntilGone(behind, 2.0f);
  EXPECT_GE(gone, 1.0f);
  EXPECT_LE(gone, 1.5f);
  EXPECT_TRUE(aheadRef);
}

TEST_F(DebrisRemoverTest, AMountedPartIsNeverRemoved) {
  Ground();
  Rigidbody* mounted = Part("Mounted", nullptr, Vec3(0, 0.5f, 10));
  mounted->gameObject().AddComponent<DebrisRemover>()->removeDelay = 0.5f;
  EXPECT_EQ(SecondsUntilGone(&mounted->gameObject(), 5.0f), -1.0f);
}

TEST_F(DebrisRemoverTest, APartThatNeverSettlesGoesAtItsLifeTime) {
  GameObject* falling = Loose(Vec3(0, 500, 20), 1.0f, 4.0f);  // no ground, no camera: falls for good
  float gone = SecondsUntilGone(falling, 6.0f);
  EXPECT_GE(gone, 4.0f);
  EXPECT_LE(gone, 4.2f);
}

// A boss dies every 8 seconds of game time for twenty minutes, each throwing four parts onto
// the road: the scene never holds more than the debris of the last few deaths.
TEST_F(DebrisRemoverTest, LongRunOfBossDeathsKeepsTheSceneFlat) {
  Ground();
  MainCamera();
  size_t baseline = Roots();
  size_t most = 0;
  const int deaths = 150;
  for (int d = 0; d < deaths; ++d) {
    GameObject* boss = engine.scene().CreateObject("Boss");
    boss->transform().SetPosition(Vec3(static_cast<float>(d % 5) - 2.0f, 0, 15));
    GameObject* point = engine.scene().CreateObject("Point", boss);
    point->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
    auto* effect = boss->AddComponent<BossEffectController>();
    effect->layerMask = LayerMask::Of(kGround);
    effect->explosionPoint = point;
    for (int p = 0; p < 4; ++p)
      effect->rigidbodies.emplace_back(Part("Part", boss, Vec3(static_cast<float>(p) - 1.5f, 1.0f, 0.0f)));
    Step();
    effect->DeathEffect();
    engine.scene().Destroy(boss);
    for (int f = 0; f < 80; ++f) {
      Step();
      most = std::max(most, Roots() - baseline);
    }
  }
  EXPECT_LE(most, 12u) << "the parts of at most three deaths";
  Step(300);
  EXPECT_EQ(Roots(), baseline);
}

}  // namespace
}  // namespace lf::test
