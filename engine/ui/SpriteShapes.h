#pragma once
// SpriteShapes: draws the code-made sprite shapes into pixels. Each shape is a signed
// distance (negative inside) so edges come out anti-aliased at any size.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace lf {

enum class SpriteShape : int;

struct ShapeParams {
  SpriteShape shape;
  int width;
  int height;
  float cornerRadius;  // pixels
  float thickness;     // pixels
};

// Signed distance in pixels from `p` (pixels from the image centre, y up) to the shape edge.
float ShapeDistance(const ShapeParams& params, Vec2 p);

// width * height rgba pixels, rows from the top; colour everywhere, alpha = coverage * colour
// alpha (edge pixels keep the colour so filtering never darkens them). A vignette's coverage is
// its glow: 1 at the image's edge, easing to 0 at `thickness` pixels in, with rounded corners.
std::vector<uint8_t> RasterizeShape(const ShapeParams& params, Vec4 color);

}  // namespace lf
