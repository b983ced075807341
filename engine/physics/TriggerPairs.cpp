/*
 * Turns a step's touching pairs, added in any order, into a sorted list without duplicates and
 * compares it with the last step's.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>
#include <utility>

namespace lf {

namespace {
bool Before(const TriggerPairs::Pair& x, const TriggerPairs::Pair& y) {
  if (x.a.serial != y.a.serial) return x.a.serial < y.a.serial;
  return x.b.serial < y.b.serial;
}
}  // namespace

void TriggerPairs::Add(Side x, Side y) {
  if (y.serial < x.serial) std::swap(x, y);
  current_.push_back({x, y});
}

void TriggerPairs::EndStep(std::vector<Event>& events) {
  events.clear();
  entered_.clear();
  std::sort(current_.begin(), current_.end(), Before);
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

  // Both lists are sorted by Before, so one walk finds every difference: previous (1,2), (1,5)
  // against current (1,2), (3,4) skips the first, exits (1,5) and enters (3,4).
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && Before(previous_[i], current_[j]))) {
      events.push_back({previous_[i++], false});
    } else if (i == previous_.size() || Before(current_[j], previous_[i])) {
      entered_.push_back(current_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  for (const Pair& p : entered_) events.push_back({p, true});
  // current_ now holds the older pairs until BeginStep clears it.
  std::swap(previous_, current_);
}

void TriggerPairs::Clear() {
  current_.clear();
  previous_.clear();
  entered_.clear();
}

}  // namespace lf
