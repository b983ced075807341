#pragma once
// ScatterRandom: a small generator of a feedback piece's own, for where its confetti or coins
// scatter. The game's seeded Random must never hear of what is only seen: a run plays the
// same with the feedback or without it.
#include <cstdint>

namespace lf {

class ScatterRandom {
 public:
  explicit ScatterRandom(uint32_t seed) : state_(seed) {}

  // Uniform in [0, 1).
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }

 private:
  uint32_t state_;
};

}  // namespace lf
