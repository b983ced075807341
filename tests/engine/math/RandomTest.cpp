#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace lf {
namespace {

// A mix of every kind of draw, so a change in any of them shows.
std::vector<float> DrawMixed(uint64_t seed) {
  Random::Seed(seed);
  std::vector<float> draws;
  for (int i = 0; i < 50; ++i) {
    draws.push_back(static_cast<float>(Random::Range(-100, 100)));
    draws.push_back(Random::Range(-5.0f, 5.0f));
    draws.push_back(Random::Value());
    Vec3 p = Random::InsideUnitSphere();
    draws.insert(draws.end(), {p.x, p.y, p.z});
  }
  return draws;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  EXPECT_EQ(DrawMixed(42), DrawMixed(42));
  EXPECT_EQ(DrawMixed(0), DrawMixed(0));
  EXPECT_NE(DrawMixed(42), DrawMixed(43));
}

// Replays and recorded runs depend on these exact numbers: a change to the generator or to a
// distribution must be deliberate.
TEST(Random, SequenceForAFixedSeedIsStable) {
  Random::Seed(7);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 1000));
  EXPECT_EQ((std::vector<int>{994, 674, 638, 664, 664, 721, 716, 196}), ints);
  EXPECT_EQ(7951791.0f / 16777216.0f, Random::Value());
}

TEST(Random, IntRangeExcludesTheUpperBound) {
  Random::Seed(1);
  std::vector<int> counts(3, 0);
  for (int i = 0; i < 30000; ++i) {
    int x = Random::Range(0, 3);
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
    ++counts[x];
  }
  // Each value about a third of the time.
  for (int count : counts) EXPECT_NEAR(10000, count, 500);
}

TEST(Random, IntRangeHandlesNegativeAndFullRanges) {
  Random::Seed(2);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 1000; ++i) {
    int x = Random::Range(-3, 2);
    ASSERT_GE(x, -3);
    ASSERT_LT(x, 2);
    sawLow |= x == -3;
    sawHigh |= x == 1;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  for (int i = 0; i < 1000; ++i) {
    int x = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(x, INT_MAX);
  }
}

TEST(Random, EmptyIntRangeReturnsLowerBoundWithoutDrawing) {
  Random::Seed(3);
  int first = Random::Range(0, 1000000);
  Random::Seed(3);
  EXPECT_EQ(5, Random::Range(5, 5));
  EXPECT_EQ(5, Random::Range(5, 2));
  EXPECT_EQ(first, Random::Range(0, 1000000));
}

TEST(Random, ValueReachesBothEnds) {
  // One chance in 2^24 + 1 per draw for each end; the seed is fixed, so this is deterministic.
  Random::Seed(4);
  bool sawZero = false, sawOne = false;
  for (int64_t i = 0; i < (int64_t{1} << 28) && !(sawZero && sawOne); ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float a, b;
  };
  Random::Seed(5);
  for (const Case& c : {Case{0.5f, 1.25f}, Case{-1.0f, 1.0f}, Case{3.0f, -2.0f},
                        Case{0.1f, 1e8f}, Case{-1e-30f, 1e-30f}}) {
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
      float x = Random::Range(c.a, c.b);
      ASSERT_GE(x, lo) << c.a << ".." << c.b;
      ASSERT_LE(x, hi) << c.a << ".." << c.b;
      sum += x;
    }
    EXPECT_NEAR((static_cast<double>(lo) + hi) / 2.0, sum / 10000.0, (hi - lo) * 0.02);
  }
  EXPECT_EQ(2.0f, Random::Range(2.0f, 2.0f));
}

TEST(Random, InsideUnitSphereFillsTheBall) {
  Random::Seed(6);
  int nearSurface = 0;
  Vec3 sum(0.0f);
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f);
    if (glm::length(p) > 0.9f) ++nearSurface;
    sum += p;
  }
  // Uniform in volume: 1 - 0.9^3 = 27% of points lie beyond radius 0.9; the mean is the centre.
  EXPECT_NEAR(0.271, static_cast<double>(nearSurface) / n, 0.02);
  EXPECT_NEAR(0.0f, glm::length(sum / static_cast<float>(n)), 0.02f);
}

}  // namespace
}  // namespace lf
