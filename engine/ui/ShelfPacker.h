#pragma once
// ShelfPacker: places rectangles in a square page row by row ("shelves"), the simple packing
// that suits a few dozen small sprites. Nothing is ever freed; a full page means a new page.
#include <optional>

#include "engine/math/Types.h"

namespace lf {

class ShelfPacker {
 public:
  explicit ShelfPacker(int size) : size_(size) {}

  // Top-left corner of a free w x h area, or nothing when it does not fit any more.
  std::optional<glm::ivec2> Insert(int w, int h);
  int Size() const { return size_; }

 private:
  int size_;
  int x_ = 0;            // next free column on the current shelf
  int shelfY_ = 0;       // top of the current shelf
  int shelfHeight_ = 0;  // tallest rect on it so far
};

}  // namespace lf
