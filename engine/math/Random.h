#pragma once
// Random: the one seeded random generator of the process (xoshiro256**), so that a run is a
// pure function of its seed. Its distributions are written here rather than taken from
// <random>, whose distributions differ between standard libraries. Main thread only.
#include <cstdint>

#include "engine/math/Types.h"

namespace lf {

class Random {
 public:
  Random() = delete;

  // Seed in use until Seed() is called: fixed, so that an unseeded run is repeatable too.
  static constexpr uint64_t kDefaultSeed = 0x4C616E6566697265ull;

  // Restarts the sequence; any value, including 0, is a valid seed.
  static void Seed(uint64_t seed);

  // Uniform integer in [a, b): b is excluded. Returns a, and draws nothing, when b <= a.
  static int Range(int a, int b);
  // Uniform float in [a, b], both ends included (either order of a and b).
  static float Range(float a, float b);
  // Uniform float in [0, 1], both ends included.
  static float Value();
  // Uniform point inside the unit ball, length <= 1.
  static Vec3 InsideUnitSphere();
};

}  // namespace lf
