/*
 * Draws the UI nodes into ImGui's background draw list in two passes. The first converts each
 * visible image and label to ImGui units and records it as an item over shared vertex, index and
 * piece buffers, paired with a batch entry holding its bounds and texture. OrderForBatching then
 * chooses the sequence, and Emit sends the items to ImGui. Text pieces point into the labels' own
 * runs, so labels must not change before Draw returns.
 */
#include "engine/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace lf {
namespace {

// Far beyond any readable label; keeps a runaway scale from building giant glyph quads.
constexpr float kMaxTextSize = 1024.0f;

ImU32 ToColor(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Starts inverted, so the first vertex sets both corners.
UiRect Bounds(const std::vector<UiVertex>& vertices, size_t first) {
  UiRect r{Vec2(FLT_MAX), Vec2(-FLT_MAX)};
  for (size_t i = first; i < vertices.size(); ++i) {
    r.min = glm::min(r.min, vertices[i].position);
    r.max = glm::max(r.max, vertices[i].position);
  }
  return r;
}

}  // namespace

void UiPainter::Draw(const std::vector<UiNode>& nodes, Vec2 screenSize, const Button* pressed,
                     const Button* focused) {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  // Screen pixels to ImGui units, taken from the widths alone: a 1920-wide screen on a 960-wide
  // display gives 0.5. An unknown size falls back to 1.
  toImGui_ = (io.DisplaySize.x > 0.0f && screenSize.x > 0.0f) ? io.DisplaySize.x / screenSize.x : 1.0f;
  fontTexture_ = io.Fonts->TexID;
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
  items_.clear();
  batch_.clear();

  for (const UiNode& node : nodes) {
    if (node.image) {
      Vec4 tint(1.0f);
      if (node.button && node.button->IsActiveAndEnabled()) {
        if (!node.button->interactable)
          tint = node.button->disabledColor;
        else if (node.button == pressed)
          tint = node.button->pressedColor;
      }
      AddImage(node, *node.image, tint);
    }
    if (node.label) AddLabel(node, *node.label);
  }

  // order_ holds positions that index batch_ and items_ alike, so both lists must always be pushed
  // to together.
  OrderForBatching(batch_, order_);
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (size_t i : order_) Emit(list, items_[i]);
  // The ring is drawn after all items and outside the batching, so nothing in the UI covers it.
  if (!focused) return;
  // The object test leaves out nodes that carry the focused button but belong to another object.
  for (const UiNode& node : nodes)
    if (node.button == focused && node.object == &focused->gameObject()) AddFocusRing(list, node);
}

void UiPainter::AddFocusRing(ImDrawList& list, const UiNode& node) const {
  float k = toImGui_, gap = 5.0f * node.scale * k;
  ImVec2 min(node.rect.min.x * k - gap, node.rect.min.y * k - gap);
  ImVec2 max(node.rect.max.x * k + gap, node.rect.max.y * k + gap);
  list.AddRect(min, max, IM_COL32(255, 255, 255, 235), 18.0f * node.scale * k, 0, 5.0f * node.scale * k);
}

void UiPainter::AddImage(const UiNode& node, const Image& image, Vec4 tint) {
  Vec4 color = glm::clamp(image.color * tint, Vec4(0.0f), Vec4(1.0f));
  if (color.a <= 0.0f) return;
  mesh_.Clear();
  image.BuildMesh(UiRect{node.rect.min * toImGui_, node.rect.max * toImGui_}, node.scale * toImGui_, mesh_);
  if (mesh_.indices.empty()) return;
  // An image without a sprite uses the atlas's White region, so it goes through the same path as a
  // textured one.
  const Sprite* sprite = image.sprite.Get();
  SpriteRegion region = sprite ? atlas_.Get(*sprite) : atlas_.White();
  if (!region) {
    // No GL copy (no loader yet, or a GL failure): the plain colour still shows.
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    region = SpriteRegion{fontTexture_, UiRect{Vec2(white.x, white.y), Vec2(white.x, white.y)}};
  }
  Item item;
  item.color = color;
  item.region = region;
  item.firstVertex = vertices_.size();
  item.first = indices_.size();
  // Mesh uvs span the sprite alone; PointAt moves them into the region the sprite has in its
  // texture. The fallback region is a single point, so there every vertex samples the white pixel.
  for (const UiVertex& v : mesh_.vertices) vertices_.push_back({v.position, region.uv.PointAt(v.uv)});
  // Indices stay relative to the item's firstVertex; Emit adds the draw list's base later.
  indices_.insert(indices_.end(), mesh_.indices.begin(), mesh_.indices.end());
  item.last = indices_.size();
  batch_.push_back({Bounds(vertices_, item.firstVertex), region.texture});
  items_.push_back(item);
}

void UiPainter::AddLabel(const UiNode& node, const TextLabel& label) {
  if (label.Runs().empty()) return;
  float k = toImGui_;
  UiRect rect{node.rect.min * k, node.rect.max * k};
  size_t firstLine = lines_.size();
  size_t firstPiece = pieces_.size();
  // A wrap width of 0 turns wrapping off.
  BuildLines(label, node.scale * k, label.wrap ? rect.Width() : 0.0f);

  float emptyLine = label.fontSize * node.scale * k;
  float total = 0.0f;
  for (size_t i = firstLine; i < lines_.size(); ++i) {
    // Only a line that received no piece still has zero height, as when its run was skipped for a
    // bad size.
    if (lines_[i].height <= 0.0f) lines_[i].height = emptyLine;
    total += lines_[i].height;
  }
  Vec2 align = label.AlignmentFactors();
  // With a height of 100, 40 of text and a factor of 0.5, the first line starts 30 below the top.
  // Text taller than the rect spills over both ends when centred.
  float y = rect.min.y + (rect.Height() - total) * align.y;
  UiRect bounds{Vec2(FLT_MAX), Vec2(-FLT_MAX)};
  for (size_t l = firstLine; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    float x = rect.min.x + (rect.Width() - line.width) * align.x;
    for (size_t i = line.first; i < line.last; ++i) {
      Piece& p = pieces_[i];
      // Lines pieces up on a common baseline: beside an ascent of 30, a piece with an ascent of 15
      // starts 15 lower.
      p.position = Vec2(x, y + line.ascent - p.ascent);
      x += p.width;
    }
    bounds.min = glm::min(bounds.min, Vec2(rect.min.x + (rect.Width() - line.width) * align.x, y));
    bounds.max = glm::max(bounds.max, Vec2(x, y + line.height));
    y += line.height;
  }
  lines_.resize(firstLine);  // placed; only the pieces are needed from here

  Item item;
  item.text = true;
  item.first = firstPiece;
  item.last = pieces_.size();
  item.outline = label.outlineWidth * node.scale * k;
  item.outlineColor = label.outlineColor;
  // The outline reaches past the glyphs, so the bounds grow with it; otherwise batching could miss
  // an overlap and change what lies on top.
  Vec2 grow(std::max(item.outline, 0.0f));
  batch_.push_back({UiRect{bounds.min - grow, bounds.max + grow}, fontTexture_});
  items_.push_back(item);
}

// Splits the runs into pieces, each of one font, size and colour, and gathers them into lines with
// their width, height and tallest ascent. Positions are left at zero because AddLabel can align a
// line only once its full width is known.
void UiPainter::BuildLines(const TextLabel& label, float sizeFactor, float wrapWidth) {
  const std::vector<TextRun>& runs = label.Runs();
  // A line is a range of pieces. Opening one before the loop means addPiece always has a line to
  // extend, and runs without '\n' between them share it.
  lines_.push_back(Line{pieces_.size(), pieces_.size()});
  auto newLine = [&] { lines_.push_back(Line{pieces_.size(), pieces_.size()}); };
  auto addPiece = [&](ImFont* font, float size, Vec4 color, const char* b, const char* e) {
    float width = b < e ? font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x : 0.0f;
    float ascent = font->Ascent * size / font->FontSize;
    pieces_.push_back({font, size, color, b, e, width, ascent, Vec2(0.0f)});
    Line& line = lines_.back();
    line.last = pieces_.size();
    line.width += width;
    line.height = std::max(line.height, size);
    line.ascent = std::max(line.ascent, ascent);
  };
  // Wrapping works on plain text; rich text breaks only at '\n'.
  bool wrapping = wrapWidth > 0.0f && runs.size() == 1;
  for (const TextRun& run : runs) {
    float size = run.style.size * sizeFactor;
    // Written as !(size > 0) so that NaN is rejected too.
    if (!(size > 0.0f) || !std::isfinite(size)) continue;  // nothing to draw, or a broken size
    size = std::min(size, kMaxTextSize);
    ImFont* font = fonts_.Pick(run.style.bold, size);
    if (!font) font = ImGui::GetFont();
    const char* b = run.text.data();
    const char* end = b + run.text.size();
    while (true) {
      const char* nl = std::find(b, end, '\n');
      const char* segment = b;
      while (wrapping && segment < nl) {
        // The scale is relative to the font's baked size. The result is nl when the rest fits,
        // which ends the wrapping.
        const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, segment, nl, wrapWidth);
        // Moves on by at least one byte, so a width too narrow for any character cannot loop
        // forever.
        if (cut <= segment) cut = segment + 1;
        if (cut >= nl) break;
        addPiece(font, size, run.style.color, segment, cut);
        newLine();
        segment = cut;
        while (segment < nl && *segment == ' ') ++segment;
      }
      // Added even when empty: the piece has no width but still gives its line a height, so
      // "a\n\nb" keeps its blank middle line.
      addPiece(font, size, run.style.color, segment, nl);
      if (nl == end) break;
      newLine();
      b = nl + 1;
    }
  }
}

void UiPainter::Emit(ImDrawList& list, const Item& item) {
  if (item.text) {
    static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (size_t i = item.first; i < item.last; ++i) {
      const Piece& p = pieces_[i];
      if (p.begin >= p.end) continue;
      if (item.outline > 0.0f) {
        Vec4 oc = item.outlineColor;
        // The outline fades along with the text it surrounds.
        oc.a *= p.color.a;
        ImU32 col = ToColor(oc);
        // Eight shifted copies form the outline; the diagonals use 0.7 so they move about as far
        // as the straight ones. The text itself follows on top.
        for (const auto& d : kDirs)
          list.AddText(p.font, p.size, ImVec2(p.position.x + d[0] * item.outline, p.position.y + d[1] * item.outline), col,
                       p.begin, p.end);
      }
      list.AddText(p.font, p.size, ImVec2(p.position.x, p.position.y), ToColor(p.color), p.begin, p.end);
    }
    return;
  }
  // The list is taken to have the font texture current already, so only other textures need a push
  // and its matching pop.
  bool push = item.region.texture != fontTexture_;
  if (push) list.PushTextureID(item.region.texture);
  // The highest index plus one gives the item's vertex count. PrimReserve must be told exactly as
  // many vertices and indices as are written below.
  size_t vertexCount = 0;
  for (size_t i = item.first; i < item.last; ++i)
    vertexCount = std::max(vertexCount, static_cast<size_t>(indices_[i]) + 1);
  list.PrimReserve(static_cast<int>(item.last - item.first), static_cast<int>(vertexCount));
  // Read after PrimReserve: it may start a new vertex block.
  auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  ImU32 col = ToColor(item.color);
  for (size_t v = 0; v < vertexCount; ++v) {
    const UiVertex& uv = vertices_[item.firstVertex + v];
    list.PrimWriteVtx(ImVec2(uv.position.x, uv.position.y), ImVec2(uv.uv.x, uv.uv.y), col);
  }
  for (size_t i = item.first; i < item.last; ++i) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + indices_[i]));
  if (push) list.PopTextureID();
}

}  // namespace lf
