#pragma once
// Backoff: how long the sender waits after failures in a row. The wait doubles from the base
// up to the cap, and a random half of it is jitter, so many phones that lost the same
// collector do not come back to it in step.
#include <chrono>

namespace lf {

class Backoff {
 public:
  Backoff(std::chrono::milliseconds base, std::chrono::milliseconds cap);

  // `failures` in a row (1 after the first); `unit` a uniform random number in [0, 1].
  // The wait is in [ceiling / 2, ceiling], ceiling = min(cap, base * 2^(failures - 1)).
  std::chrono::milliseconds Delay(int failures, double unit) const;

  std::chrono::milliseconds Ceiling(int failures) const;

 private:
  std::chrono::milliseconds base_;
  std::chrono::milliseconds cap_;
};

}  // namespace lf
