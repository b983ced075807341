/*
 * Builds the triangles of one image by appending to the mesh's vertex and index lists. Quads are
 * the base: slicing adds up to nine of them and a straight fill adds one cut short, while a radial
 * fill builds a fan of its own. Texture coordinates are cut in the same proportion as the rect, so
 * a partial fill reveals the sprite instead of squeezing it.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace lf {
namespace {

constexpr float kTwoPi = 6.28318531f;

Vec2 UvAt(const UiRect& rect, const UiRect& uv, Vec2 p) {
  Vec2 size = rect.Size();
  // A rect with no extent on an axis maps to the start of the uv range, avoiding a division by
  // zero.
  Vec2 t((size.x > 0.0f) ? (p.x - rect.min.x) / size.x : 0.0f, (size.y > 0.0f) ? (p.y - rect.min.y) / size.y : 0.0f);
  return uv.PointAt(t);
}

// Where a ray from the rect centre at `angle` (radians clockwise from straight up on screen,
// mirrored when counter-clockwise) leaves the rect.
Vec2 EdgePoint(const UiRect& rect, float angle, bool clockwise) {
  Vec2 half = rect.Size() * 0.5f;
  Vec2 dir(std::sin(angle) * (clockwise ? 1.0f : -1.0f), -std::cos(angle));
  // Distance along the ray to the vertical and horizontal sides; the nearer one is hit first. In a
  // 100 x 50 rect a ray pointing right has tx = 50 and a huge ty, so it ends on the right side.
  float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return rect.Center() + dir * std::min(tx, ty);
}

}  // namespace

float UiMesh::Area() const {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, c = vertices[indices[i + 2]].position;
    // The absolute value makes winding irrelevant, which matters because a counter-clockwise fill
    // mirrors its triangles. Overlapping triangles count twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

void UiMesh::AddQuad(const UiRect& rect, const UiRect& uv) {
  // Indices are offset by the vertices already present, so several quads can share one mesh.
  auto base = static_cast<uint16_t>(vertices.size());
  vertices.push_back({rect.min, uv.min});
  vertices.push_back({{rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}});
  vertices.push_back({rect.max, uv.max});
  vertices.push_back({{rect.min.x, rect.max.y}, {uv.min.x, uv.max.y}});
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
}

void UiMesh::AddSliced(const UiRect& rect, float border, Vec2 uvBorder) {
  Vec2 size = rect.Size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Shrink the border on an axis too short for two of them, keeping the corners round.
  float fit = std::min({1.0f, size.x / std::max(2.0f * border, 1e-6f), size.y / std::max(2.0f * border, 1e-6f)});
  // One factor serves both axes: a border of 20 in a 100 x 30 rect gives fit = 30 / 40 = 0.75 and
  // b = 15, and the middle row then has no height and is skipped below.
  float b = std::max(border, 0.0f) * fit;
  const float xs[4] = {rect.min.x, rect.min.x + b, rect.max.x - b, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - b, rect.max.y};
  Vec2 ub = glm::clamp(uvBorder, Vec2(0.0f), Vec2(0.5f));
  const float us[4] = {0.0f, ub.x, 1.0f - ub.x, 1.0f};
  const float vs[4] = {0.0f, ub.y, 1.0f - ub.y, 1.0f};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      UiRect cell{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
      if (cell.Width() <= 0.0f || cell.Height() <= 0.0f) continue;
      AddQuad(cell, UiRect{{us[col], vs[row]}, {us[col + 1], vs[row + 1]}});
    }
  }
}

void UiMesh::AddFilled(const UiRect& rect, const UiRect& uv, FillMethod method, float amount, bool clockwise) {
  // NaN and infinity count as empty, since clamp would let NaN through.
  float t = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (t <= 0.0f) return;
  if (method == FillMethod::Horizontal) {
    UiRect part{rect.min, {rect.min.x + rect.Width() * t, rect.max.y}};
    AddQuad(part, UiRect{uv.min, UvAt(rect, uv, part.max)});
    return;
  }
  if (method == FillMethod::Vertical) {
    // Screen y grows downwards, so filling from the bottom moves the top edge and keeps rect.max.
    UiRect part{{rect.min.x, rect.max.y - rect.Height() * t}, rect.max};
    AddQuad(part, UiRect{UvAt(rect, uv, part.min), uv.max});
    return;
  }
  // Radial: a fan from the centre through the rect corners the sweep passes.
  Vec2 half = rect.Size() * 0.5f;
  float corner = std::atan2(half.x, half.y);  // angle of the first corner after straight up
  // In the order the sweep meets them; a square gives 45, 135, 225 and 315 degrees. Without these
  // points the fan's outer edge would cut across the corners.
  const float corners[4] = {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner};
  float end = t * kTwoPi;
  Vec2 center = rect.Center();
  auto base = static_cast<uint16_t>(vertices.size());
  vertices.push_back({center, UvAt(rect, uv, center)});
  auto addEdge = [&](float angle) {
    Vec2 p = EdgePoint(rect, angle, clockwise);
    vertices.push_back({p, UvAt(rect, uv, p)});
  };
  addEdge(0.0f);
  for (float c : corners)
    if (c < end) addEdge(c);
  // For a square at t = 0.3 the sweep ends at 108 degrees, so the edge points are 0, 45 and 108,
  // making two triangles. At t = 1 the end meets the start and closes the fan.
  addEdge(end);
  for (size_t i = base + 1; i + 1 < vertices.size(); ++i) {
    indices.push_back(base);
    indices.push_back(static_cast<uint16_t>(i));
    indices.push_back(static_cast<uint16_t>(i + 1));
  }
}

}  // namespace lf
