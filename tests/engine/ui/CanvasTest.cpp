/*
 * Checks the scale a default canvas gives for a table of screen sizes and match values, then for a
 * reference with a zero side.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

struct ScaleCase {
  const char* name;
  Vec2 screen;
  float match;
  // The blend multiplies powers of the two ratios: 1080 x 960 has ratios 2 and 1, so match 0.5
  // gives 2^0.5 * 1^0.5 = 1.4142, not the average 1.5.
  float scale;
};

TEST(Canvas, ScaleFollowsWidthHeightOrBoth) {
  const ScaleCase cases[] = {
      {"reference size", {540, 960}, 0.5f, 1.0f},
      {"twice the size", {1080, 1920}, 0.5f, 2.0f},
      {"wider, match width", {1080, 960}, 0.0f, 2.0f},
      {"wider, match height", {1080, 960}, 1.0f, 1.0f},
      {"wider, blend", {1080, 960}, 0.5f, 1.41421356f},
      {"landscape desktop, match height", {1920, 1080}, 1.0f, 1.125f},
      {"match out of range is clamped", {1080, 960}, 7.0f, 1.0f},
      {"zero screen keeps 1", {0, 0}, 0.5f, 1.0f},
  };
  for (const ScaleCase& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << c.name;
  }
  Canvas broken;
  broken.referenceResolution = {0, 960};
  EXPECT_EQ(broken.ScaleFor({540, 960}), 1.0f) << "a zero reference cannot divide";
}

}  // namespace
}  // namespace lf
