/*
 * Ceiling gives the longest wait for a failure count, and Delay picks a point in its upper half.
 */
#include "engine/services/Backoff.h"

#include <algorithm>
#include <cassert>

namespace lf {

Backoff::Backoff(std::chrono::milliseconds base, std::chrono::milliseconds cap) : base_(base), cap_(cap) {
  assert(base.count() > 0 && cap >= base && "Backoff: the base must be positive and not above the cap");
}

std::chrono::milliseconds Backoff::Ceiling(int failures) const {
  std::chrono::milliseconds ceiling = base_;
  // Stopping at the cap also bounds the product: base 1000, cap 5000 gives 1000, 2000, 4000, then
  // 8000 cut to 5000.
  for (int i = 1; i < failures && ceiling < cap_; ++i) ceiling *= 2;
  return std::min(ceiling, cap_);
}

std::chrono::milliseconds Backoff::Delay(int failures, double unit) const {
  const double ceiling = static_cast<double>(Ceiling(failures).count());
  const double clamped = std::clamp(unit, 0.0, 1.0);
  // Ceiling 4000 and unit 0.25 give 2000 + 500 = 2500 ms.
  return std::chrono::milliseconds(static_cast<long long>(ceiling / 2 + clamped * ceiling / 2));
}

}  // namespace lf
