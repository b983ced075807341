/*
 * Checks int arithmetic that stops at INT_MIN or INT_MAX where plain int arithmetic would
 * overflow, along with the conversion of floats to int and the clamping of table indices. The
 * tests share no state: they pass fixed inputs, mostly at or just beside a limit, and compare the
 * exact result.
 */
#include "engine/math/Saturating.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

namespace lf {
namespace {

TEST(Saturating, IntArithmeticStopsAtTheLimits) {
  struct Case {
    const char* name;
    int (*op)(int, int);
    int a, b, expected;
  };
  // INT_MAX + INT_MIN is -1, so two extreme operands need no clamping by themselves. 0 - INT_MIN
  // and INT_MIN * -1 both come to 2^31, one more than INT_MAX.
  const Case cases[] = {
      {"add within range", AddSaturated, 2, 3, 5},
      {"add past the top", AddSaturated, INT_MAX - 4, 5, INT_MAX},
      {"add past the bottom", AddSaturated, INT_MIN, -1, INT_MIN},
      {"add at both limits", AddSaturated, INT_MAX, INT_MIN, -1},
      {"subtract within range", SubtractSaturated, 2, 3, -1},
      {"subtract past the bottom", SubtractSaturated, INT_MIN + 1, 5, INT_MIN},
      {"subtract the lowest int", SubtractSaturated, 0, INT_MIN, INT_MAX},
      {"multiply within range", MultiplySaturated, -7, 6, -42},
      {"multiply past the top", MultiplySaturated, INT_MAX, 2, INT_MAX},
      {"multiply past the bottom", MultiplySaturated, INT_MAX, -2, INT_MIN},
      {"multiply two lowest", MultiplySaturated, INT_MIN, INT_MIN, INT_MAX},
      {"lowest times -1", MultiplySaturated, INT_MIN, -1, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.op(c.a, c.b)) << c.name;
}

TEST(Saturating, IncrementStopsAtTheLargestInt) {
  EXPECT_EQ(INT_MAX, SaturatingIncrement(INT_MAX));
  EXPECT_EQ(INT_MAX, SaturatingIncrement(INT_MAX - 1));
  EXPECT_EQ(INT_MIN + 1, SaturatingIncrement(INT_MIN));
  EXPECT_EQ(0, SaturatingIncrement(-1));
}

TEST(Saturating, TruncateGoesTowardZeroAndStopsAtTheLimits) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    int expected;
  };
  // Floats just below 2^31 lie 128 apart, so 2147483520 is the largest one an int can hold, and
  // INT_MAX itself has no float. NaN compares false with both limits, so it needs a result of its
  // own, 0.
  for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{2147483520.0f, 2147483520}, Case{2147483648.0f, INT_MAX},
                        Case{-2147483648.0f, INT_MIN}, Case{3e9f, INT_MAX}, Case{-3e9f, INT_MIN}, Case{inf, INT_MAX},
                        Case{-inf, INT_MIN}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    EXPECT_EQ(c.expected, TruncateSaturated(c.value)) << c.value;
  }
}

TEST(Saturating, ClampIndexKeepsAnIndexInsideTheTable) {
  EXPECT_EQ(0u, ClampIndex(INT_MIN, 24));
  EXPECT_EQ(0u, ClampIndex(-1, 24));
  EXPECT_EQ(0u, ClampIndex(0, 24));
  EXPECT_EQ(23u, ClampIndex(23, 24));
  // An index equal to the size is already one too far: 24 entries end at index 23.
  EXPECT_EQ(23u, ClampIndex(24, 24));
  EXPECT_EQ(23u, ClampIndex(INT_MAX, 24));
  EXPECT_EQ(0u, ClampIndex(5, 1));
}

}  // namespace
}  // namespace lf
