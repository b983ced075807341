#include "engine/math/Random.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"

namespace lf {

namespace {

struct State {
  uint64_t s[4];
};

// splitmix64 spreads one seed over the four state words; it never yields the all-zero state
// that would stall xoshiro.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State MakeState(uint64_t seed) {
  State state{};
  for (uint64_t& word : state.s) word = SplitMix64(seed);
  return state;
}

// The generator of the current runtime, seeded with the default until Seed() is called.
struct Generator_ {
  State state = MakeState(Random::kDefaultSeed);
};
State& Generator() { return Runtime::Service<Generator_>().state; }

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256**.
uint64_t Next() {
  uint64_t* s = Generator().s;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// Uniform in [0, n) for n > 0, without modulo bias: draws below 2^64 mod n are redrawn so that
// every residue is equally likely.
uint64_t Below(uint64_t n) {
  uint64_t threshold = (0 - n) % n;
  uint64_t x = Next();
  while (x < threshold) x = Next();
  return x % n;
}

// 2^24 steps: one per representable float in [0.5, 1), so Value() loses nothing to rounding.
constexpr uint64_t kValueSteps = uint64_t{1} << 24;

}  // namespace

void Random::Seed(uint64_t seed) { Generator() = MakeState(seed); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // kValueSteps + 1 outcomes so that both 0 and 1 can come up.
  return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float Random::Range(float a, float b) {
  double t = Value();
  // This form gives a exactly at t = 0 and b exactly at t = 1; the clamp catches rounding.
  double x = a * (1.0 - t) + b * t;
  return static_cast<float>(std::clamp(x, static_cast<double>(std::min(a, b)),
                                       static_cast<double>(std::max(a, b))));
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the enclosing cube: about half of all tries land inside the ball.
  for (;;) {
    // Separate statements: the order in which arguments are evaluated is unspecified, and the
    // draws must come out in the same order on every compiler.
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    float z = Range(-1.0f, 1.0f);
    Vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace lf
