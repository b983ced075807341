#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace lf {
namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

void OrderForBatching(std::vector<BatchItem>& items, std::vector<size_t>& order) {
  // Quadratic, which is fine for the few dozen items of a screen.
  for (size_t i = 0; i < items.size(); ++i) {
    int depth = 0;
    for (size_t j = 0; j < i; ++j)
      if (Overlap(items[i].bounds, items[j].bounds))
        depth = std::max(depth, items[j].depth + (items[j].texture != items[i].texture ? 1 : 0));
    items[i].depth = depth;
  }
  order.resize(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Ties keep the items' order (a sort that needs no buffer of its own, unlike stable_sort).
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (items[a].depth != items[b].depth) return items[a].depth < items[b].depth;
    if (items[a].texture != items[b].texture) return std::less<const void*>()(items[a].texture, items[b].texture);
    return a < b;
  });
}

}  // namespace lf
