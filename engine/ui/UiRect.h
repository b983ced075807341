#pragma once
// UiRect: an axis-aligned rectangle in screen pixels (top-left origin, y down).
#include "engine/math/Types.h"

namespace lf {

struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  static UiRect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

  Vec2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  // Min edges inside, max edges outside, so two rects that share an edge never both hit.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  // The point at normalized coordinates (0, 0) = top-left, (1, 1) = bottom-right.
  Vec2 PointAt(Vec2 normalized) const { return min + Size() * normalized; }
  bool operator==(const UiRect&) const = default;
};

}  // namespace lf
