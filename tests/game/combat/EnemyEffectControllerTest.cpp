/*
 * Plays the death effect on an enemy built of an animated humanoid and two mounted parts.
 * DeathEffect() stops the animator and frees the bodies at once, but its knock turns into velocity
 * only in the next physics step, so velocities are read one Step() after the call.
 */
#include "engine/math/Random.h"
#include "game/combat/EnemyEffectController.h"

#include <gtest/gtest.h>

#include "tests/game/combat/DeathEffectFixture.h"

namespace lf::test {
namespace {

class EnemyEffectControllerTest : public DeathEffectFixture {
 protected:
  void SetUp() override {
    DeathEffectFixture::SetUp();
    enemy = engine.scene().CreateObject("Enemy");
    enemy->transform().SetPosition(Vec3(0, 20, 0));  // clear of anything for the steps looked at
    doll = Humanoid("Doll", enemy, Vec3(0.0f));
    torso = Part("Torso", enemy, Vec3(0, 1, 0));
    leg = Part("Leg", enemy, Vec3(3, 0, 0));
    effect = enemy->AddComponent<EnemyEffectController>();
    // Order matters: the first body in the list takes the knock. The leg starts 3 units to the
    // side, clear of the torso's 1-unit box, so no contact passes the knock on.
    effect->rigidbodies = {Ref<Rigidbody>(torso), Ref<Rigidbody>(leg)};
    effect->animator = doll;
  }

  GameObject* enemy = nullptr;
  Animator* doll = nullptr;
  Rigidbody* torso = nullptr;
  Rigidbody* leg = nullptr;
  EnemyEffectController* effect = nullptr;
};

TEST_F(EnemyEffectControllerTest, RagdollFallsWithTheEnemyAndTheAnimatorStops) {
  Step();
  effect->DeathEffect();
  EXPECT_FALSE(doll->Enabled());
  for (Rigidbody* bone : {torso, leg}) {
    EXPECT_FALSE(bone->isKinematic);
    EXPECT_TRUE(bone->useGravity);
    EXPECT_EQ(bone->gameObject().Parent(), enemy) << "the bones go with the enemy";
  }
  Step();
  // Only the first body is knocked away; the others just start to fall.
  EXPECT_LT(glm::length(leg->Velocity()), 2.0f);
  EXPECT_GT(glm::length(torso->Velocity()), 50.0f);
}

// (a random point in the unit ball + forward + up) x 100: within 100 of (0, 100, 100).
TEST_F(EnemyEffectControllerTest, FirstBodyIsKnockedForwardAndUpWithAScatterOfAtMost100) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    // Running SetUp() again gives each seed an enemy that has not died yet and points the members
    // at it.
    SetUp();
    Random::Seed(seed);
    Step();
    effect->DeathEffect();
    Step();
    Vec3 impulse = ImpulseOf(*torso);
    // The extra 2 leaves room for gravity's share of the step.
    EXPECT_LE(glm::distance(impulse, Vec3(0, 100, 100)), 100.0f + 2.0f) << impulse.x << " " << impulse.y << " " << impulse.z;
    EXPECT_GT(glm::distance(impulse, Vec3(0, 100, 100)), 1e-3f) << "some scatter";
  }
}

TEST_F(EnemyEffectControllerTest, WithoutAnAnimatorTheBodiesStillFall) {
  effect->animator = nullptr;
  Step();
  effect->DeathEffect();
  Step();
  EXPECT_FALSE(torso->isKinematic);
  EXPECT_TRUE(doll->Enabled());
}

}  // namespace
}  // namespace lf::test
