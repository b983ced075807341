/*
 * Turns a count of failures in a row into a wait: Ceiling() gives the upper limit and Delay()
 * picks a point in its upper half.
 */
#include "engine/services/Backoff.h"

#include <algorithm>
#include <cassert>

namespace lf {

Backoff::Backoff(std::chrono::milliseconds base, std::chrono::milliseconds cap) : base_(base), cap_(cap) {
  assert(base.count() > 0 && cap >= base && "Backoff: the base must be positive and not above the cap");
}

// With base 1000 ms and cap 5000 ms, failures 1 to 4 give 1000, 2000, 4000 and 5000; zero or less
// gives the base.
std::chrono::milliseconds Backoff::Ceiling(int failures) const {
  std::chrono::milliseconds ceiling = base_;
  // Doubling stops at the cap, so no count of failures can overflow it.
  for (int i = 1; i < failures && ceiling < cap_; ++i) ceiling = ceiling > cap_ / 2 ? cap_ : ceiling * 2;
  return std::min(ceiling, cap_);
}

std::chrono::milliseconds Backoff::Delay(int failures, double unit) const {
  const long long ceiling = Ceiling(failures).count();
  const long long half = ceiling / 2;
  // Takes the odd millisecond: a ceiling of 5 splits into 2 and 3, so a unit of 1 still reaches 5.
  const long long rest = ceiling - half;
  const auto jitter = static_cast<long long>(std::clamp(unit, 0.0, 1.0) * static_cast<double>(rest));
  return std::chrono::milliseconds(half + std::clamp(jitter, 0LL, rest));
}

}  // namespace lf
