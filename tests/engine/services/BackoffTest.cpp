/*
 * Checks the retry delay: a ceiling that doubles with the number of failures up to a cap, and
 * jitter that picks a point in its upper half.
 */
#include "engine/services/Backoff.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

using std::chrono::milliseconds;

TEST(Backoff, TheCeilingDoublesFromTheBaseUpToTheCap) {
  const Backoff backoff(milliseconds(100), milliseconds(1000));
  struct Case {
    int failures;
    long long ceilingMs;
  };
  // Four failures give 100 * 2 * 2 * 2 = 800; a fifth would give 1600 and is cut to 1000.
  const Case cases[] = {{1, 100}, {2, 200}, {3, 400}, {4, 800}, {5, 1000}, {6, 1000}, {1000, 1000}};
  for (const Case& c : cases) EXPECT_EQ(backoff.Ceiling(c.failures).count(), c.ceilingMs) << c.failures << " failures";
}

TEST(Backoff, JitterSpansTheUpperHalfOfTheCeiling) {
  const Backoff backoff(milliseconds(100), milliseconds(1000));
  struct Case {
    const char* name;
    int failures;
    double unit;
    long long delayMs;
  };
  // Three failures give a ceiling of 400, so the delay is 200 plus the unit times 200: 300 for
  // 0.5.
  const Case cases[] = {
      {"no jitter", 3, 0.0, 200},
      {"all jitter", 3, 1.0, 400},
      {"half", 3, 0.5, 300},
      {"capped and no jitter", 20, 0.0, 500},
      {"capped and all jitter", 20, 1.0, 1000},
      {"a unit out of range is clamped", 1, 7.0, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(backoff.Delay(c.failures, c.unit).count(), c.delayMs) << c.name;
}

TEST(Backoff, AHugeCapDoesNotOverflowAfterManyFailures) {
  // Doubling 1 ms 199 times goes far beyond 64 bits, so growth has to stop at the cap.
  for (const milliseconds cap : {milliseconds(1LL << 50), milliseconds::max()}) {
    const Backoff backoff(milliseconds(1), cap);
    EXPECT_EQ(backoff.Ceiling(200), cap);
    EXPECT_GE(backoff.Delay(200, 0.0), cap / 2);
    EXPECT_LE(backoff.Delay(200, 1.0), cap);
  }
}

}  // namespace
}  // namespace lf
