#pragma once
// UiMesh: triangles in screen pixels with sprite texture coordinates, the geometry of one
// image (a quad, nine slices, or the visible part of a filled image). Built without any
// drawing library, so fill and slicing logic is tested headless.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"

namespace lf {

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0, 0 = the sprite's top-left
};

enum class FillMethod : int { Horizontal, Vertical, Radial };

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint16_t> indices;  // triangles

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Total area of the triangles, in square pixels.
  float Area() const;

  // The whole rect with the uv rect stretched over it.
  void AddQuad(const UiRect& rect, const UiRect& uv);
  // Nine slices: `border` screen pixels at each edge keep the sprite's corners unstretched;
  // `uvBorder` is the same border in texture coordinates. Borders that do not fit shrink.
  void AddSliced(const UiRect& rect, float border, Vec2 uvBorder);
  // The part of the rect that `amount` (clamped to 0..1) fills: Horizontal grows from the
  // left, Vertical from the bottom, Radial sweeps around the centre from straight up,
  // clockwise on screen unless `clockwise` is false.
  void AddFilled(const UiRect& rect, const UiRect& uv, FillMethod method, float amount, bool clockwise = true);
};

}  // namespace lf
