#include "engine/ui/ShelfPacker.h"

#include <algorithm>

namespace lf {

std::optional<glm::ivec2> ShelfPacker::Insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > size_ || h > size_) return std::nullopt;
  if (x_ + w > size_) {
    // Start a new shelf under the current one.
    shelfY_ += shelfHeight_;
    x_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > size_) return std::nullopt;
  glm::ivec2 at(x_, shelfY_);
  x_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return at;
}

}  // namespace lf
