/*
 * Steps a particle effect through quarter-second engine frames and checks how it emits, ages,
 * moves, stops and removes itself, mostly by counting particles. Make loads a scene with a
 * configured effect, and the test stores the result in the effect member before CountAfterFrames
 * may read it. Time and Random are global state, so the fixture restores both around the tests.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

// Steps of a quarter second are exact in binary, so ages hit lifetimes exactly.
constexpr float kDt = 0.25f;

class ParticleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override {
    engine.scene().Unload();
    // A time scale of 0 or a changed seed left behind would alter the tests that run next.
    Time::Reset();
    Random::Seed(Random::kDefaultSeed);
  }

  // An effect on its own object; `setup` runs before it is enabled (like content would).
  ParticleEffect* Make(const std::function<void(ParticleEffect&)>& setup) {
    ParticleEffect* made = nullptr;
    engine.scene().Load([&](Scene& s) {
      made = s.CreateObject("Effect")->AddComponent<ParticleEffect>();
      // Equal minimum and maximum pin the lifetime to 1 s and the speed to 1, so counts are exact.
      // The setup runs afterwards, so its own values win.
      made->lifetimeMin = made->lifetimeMax = 1.0f;
      made->speedMin = made->speedMax = 1.0f;
      setup(*made);
    });
    effectObject = &made->gameObject();
    return made;
  }
  // Reads the effect after the last frame, so it must not be used for a frame that destroys the
  // object.
  size_t CountAfterFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    return effect->ParticleCount();
  }

  Engine engine;
  ParticleEffect* effect = nullptr;
  // Tests false once the object is destroyed, whereas the raw effect pointer would dangle.
  ObjectRef effectObject;
};

TEST_F(ParticleEffectTest, BurstLivesWithinItsLifetimeRange) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 40;
    e.lifetimeMin = 0.5f;
    e.lifetimeMax = 1.5f;
  });
  EXPECT_EQ(effect->ParticleCount(), 40u) << "playing on enable emits the burst at once";
  EXPECT_EQ(CountAfterFrames(1), 40u) << "none dies before the shortest lifetime";
  size_t midway = CountAfterFrames(3);  // 1 s: some of them are gone
  EXPECT_GT(midway, 0u);
  EXPECT_LT(midway, 40u);
  // Six frames make 1.5 s, exactly the longest lifetime, so a particle whose age equals its
  // lifetime must already be gone.
  EXPECT_EQ(CountAfterFrames(2), 0u) << "all are gone after the longest lifetime";
  EXPECT_FALSE(effect->IsAlive());
}

TEST_F(ParticleEffectTest, TheGamesSeedDecidesEveryParticle) {
  // Where each particle of a burst starts, how it flies and how long it lives.
  auto burstUnder = [this](uint64_t seed) {
    Random::Seed(seed);
    effect = Make([](ParticleEffect& e) {
      e.burst = 20;
      e.spread = 180.0f;
      e.radius = 1.0f;
      e.speedMin = 1.0f;
      e.speedMax = 4.0f;
      e.lifetimeMin = 0.5f;
      e.lifetimeMax = 1.5f;
    });
    // Copied out as plain floats, because the next call loads another scene and points effect at a
    // new component.
    std::vector<float> values;
    for (const Particle& p : effect->Particles())
      values.insert(values.end(), {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y,
                                   p.velocity.z, p.lifetime});
    return values;
  };
  std::vector<float> first = burstUnder(7);
  ASSERT_EQ(first.size(), 20u * 7u);
  EXPECT_EQ(burstUnder(7), first) << "the same seed, the same burst";
  EXPECT_NE(burstUnder(8), first) << "another seed, another burst";
}

TEST_F(ParticleEffectTest, RateEmitsOverTheDurationOnly) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 0;
    e.rate = 8.0f;
    e.duration = 1.0f;
    e.lifetimeMin = e.lifetimeMax = 10.0f;
  });
  // A rate of 8 gives 2 particles per frame: 4 after 0.5 s and 8 after 1 s. Frames five and six
  // lie past the duration and add none. The 10 s lifetime keeps all of them alive, so the count
  // equals the number emitted.
  EXPECT_EQ(CountAfterFrames(2), 4u);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_EQ(CountAfterFrames(4), 8u);
  EXPECT_FALSE(effect->IsEmitting());
}

TEST_F(ParticleEffectTest, LoopBurstsEveryCycleAndStopEndsIt) {
  effect = Make([](ParticleEffect& e) {
    e.loop = true;
    e.burst = 5;
    e.duration = 0.5f;
    e.lifetimeMin = e.lifetimeMax = 10.0f;
  });
  // A cycle lasts two frames, so bursts of 5 come on enable, at 0.5 s and at 1 s. Without the
  // stop, the next four frames would add more.
  EXPECT_EQ(CountAfterFrames(4), 15u);
  effect->Stop();
  EXPECT_EQ(CountAfterFrames(4), 15u);
}

TEST_F(ParticleEffectTest, PlayAddsANewBurstWhileOldParticlesFlyOn) {
  effect = Make([](ParticleEffect& e) {
    e.playOnAwake = false;
    e.burst = 10;
  });
  EXPECT_EQ(effect->ParticleCount(), 0u);
  effect->Play();
  // Ages the first burst to 0.5 s of its 1 s lifetime. Two frames after the second Play it reaches
  // 1 s and dies, while the second burst is only 0.5 s old.
  CountAfterFrames(2);
  effect->Play();
  EXPECT_EQ(effect->ParticleCount(), 20u);
  EXPECT_EQ(CountAfterFrames(2), 10u) << "the first burst died at its lifetime, the second lives on";
}

TEST_F(ParticleEffectTest, MaxParticlesCapsEmission) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 50;
    e.maxParticles = 20;
  });
  // The cap cuts the burst of 50 short; the other 30 are not emitted.
  EXPECT_EQ(effect->ParticleCount(), 20u);
}

TEST_F(ParticleEffectTest, GravityPullsDownAndColourAndSizeFollowAge) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 1;
    e.direction = {1.0f, 0.0f, 0.0f};
    e.spread = 0.0f;
    e.gravity = 4.0f;
    e.lifetimeMin = e.lifetimeMax = 2.0f;
    e.startSize = 1.0f;
    e.endSize = 0.0f;
    e.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    e.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
  });
  CountAfterFrames(4);  // 1 s
  const Particle& p = effect->Particles().front();
  EXPECT_NEAR(effect->WorldPosition(p).x, 1.0f, 1e-4f);
  // Gravity changes the speed by 1 per step. Moving before that change gives -1.5 after four steps
  // and moving after it gives -2.5, so the bound holds for both.
  EXPECT_LT(effect->WorldPosition(p).y, -1.0f);  // explicit Euler: below -g t^2 / 2 = -2 ... -2.5
  EXPECT_NEAR(p.velocity.y, -4.0f, 1e-4f);
  // At age 1 of 2 the particle is halfway, so size and every colour channel, alpha included, are
  // the mean of start and end.
  EXPECT_FLOAT_EQ(effect->SizeOf(p), 0.5f);
  EXPECT_EQ(effect->ColorOf(p), Vec4(0.5f, 0.0f, 0.5f, 0.5f));
}

TEST_F(ParticleEffectTest, LocalSpaceParticlesMoveWithTheirObject) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 1;
    e.worldSpace = false;
    e.speedMin = e.speedMax = 0.0f;
  });
  // No frame runs after the move, so WorldPosition has to use the object's transform as it is at
  // the call.
  effect->transform().SetPosition({3.0f, 0.0f, 0.0f});
  EXPECT_EQ(effect->WorldPosition(effect->Particles().front()), Vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(ParticleEffectTest, TimeScaleZeroFreezesIt) {
  effect = Make([](ParticleEffect& e) { e.burst = 3; });
  Time::SetTimeScale(0.0f);
  // Twenty frames are 5 s unscaled, five times the lifetime, so particles that aged at all would
  // be gone.
  EXPECT_EQ(CountAfterFrames(20), 3u);
  EXPECT_FLOAT_EQ(effect->Particles().front().age, 0.0f);
}

TEST_F(ParticleEffectTest, DestroyOnEndRemovesTheObjectOnceThePlayHasEnded) {
  effect = Make([](ParticleEffect& e) {
    e.burst = 4;
    e.destroyOnEnd = true;
  });
  CountAfterFrames(3);
  EXPECT_TRUE(effectObject) << "still alive while its particles are";
  engine.Frame(kDt);  // 1 s: the last particles die, the object goes at the end of this frame
  EXPECT_FALSE(effectObject);
}

TEST_F(ParticleEffectTest, WithoutDestroyOnEndTheObjectStaysForTheNextPlay) {
  effect = Make([](ParticleEffect& e) { e.burst = 4; });
  // Runs for 2 s, twice the lifetime, so the 4 particles counted after Play belong to the new
  // burst alone.
  CountAfterFrames(8);
  EXPECT_TRUE(effectObject);
  effect->Play();
  EXPECT_EQ(effect->ParticleCount(), 4u);
}

}  // namespace
}  // namespace lf
