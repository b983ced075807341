/*
 * Inserts rects of mixed sizes into a 100 x 100 page, checks each against the page edges and all
 * earlier ones, then tries sizes that must be refused.
 */
#include "engine/ui/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace lf {
namespace {

TEST(ShelfPacker, PlacesRectsWithoutOverlapUntilThePageIsFull) {
  ShelfPacker packer(100);
  struct Placed {
    glm::ivec2 at, size;
  };
  std::vector<Placed> placed;
  const glm::ivec2 sizes[] = {{30, 20}, {50, 40}, {30, 10}, {60, 30}, {40, 20}, {100, 5}};
  for (glm::ivec2 s : sizes) {
    auto at = packer.Insert(s.x, s.y);
    ASSERT_TRUE(at) << s.x << "x" << s.y;
    EXPECT_GE(at->x, 0);
    EXPECT_GE(at->y, 0);
    EXPECT_LE(at->x + s.x, 100);
    EXPECT_LE(at->y + s.y, 100);
    for (const Placed& p : placed) {
      // Two rects are apart when one ends at or before the other's start on either axis; touching
      // edges are allowed.
      bool apart = at->x >= p.at.x + p.size.x || p.at.x >= at->x + s.x || at->y >= p.at.y + p.size.y ||
                   p.at.y >= at->y + s.y;
      EXPECT_TRUE(apart);
    }
    placed.push_back({*at, s});
  }
  EXPECT_FALSE(packer.Insert(100, 100)) << "no room left for a whole page";
  EXPECT_FALSE(packer.Insert(101, 1)) << "never wider than the page";
  EXPECT_FALSE(packer.Insert(0, 5));
}

}  // namespace
}  // namespace lf
