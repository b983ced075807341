#include "engine/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace lf {
namespace {

ImU32 ToColor(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

struct Piece {
  ImFont* font;
  float size;  // ImGui units
  Vec4 color;
  const char* begin;
  const char* end;
  float width;
  float ascent;
};

struct Line {
  size_t first = 0;  // pieces [first, last)
  size_t last = 0;
  float width = 0.0f;
  float height = 0.0f;
  float ascent = 0.0f;
};

// Breaks the label's runs into lines of measured pieces.
void BuildLines(const std::vector<TextRun>& runs, float sizeFactor, bool wrap, float wrapWidth,
                const UiFonts& fonts, std::vector<Piece>& pieces, std::vector<Line>& lines) {
  lines.assign(1, Line{});
  auto newLine = [&] { lines.push_back(Line{pieces.size(), pieces.size()}); };
  auto addPiece = [&](ImFont* font, float size, Vec4 color, const char* b, const char* e) {
    float width = b < e ? font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x : 0.0f;
    float ascent = font->Ascent * size / font->FontSize;
    pieces.push_back({font, size, color, b, e, width, ascent});
    Line& line = lines.back();
    line.last = pieces.size();
    line.width += width;
    line.height = std::max(line.height, size);
    line.ascent = std::max(line.ascent, ascent);
  };
  // Wrapping works on plain text; rich text breaks only at '\n'.
  bool wrapping = wrap && runs.size() == 1 && wrapWidth > 0.0f;
  for (const TextRun& run : runs) {
    float size = run.style.size * sizeFactor;
    if (size <= 0.0f) continue;
    ImFont* font = fonts.Pick(run.style.bold, size);
    if (!font) font = ImGui::GetFont();
    const char* b = run.text.data();
    const char* end = b + run.text.size();
    while (b <= end) {
      const char* nl = std::find(b, end, '\n');
      const char* segment = b;
      while (wrapping && segment < nl) {
        const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, segment, nl, wrapWidth);
        if (cut <= segment) cut = segment + 1;
        if (cut >= nl) break;
        addPiece(font, size, run.style.color, segment, cut);
        newLine();
        segment = cut;
        while (segment < nl && *segment == ' ') ++segment;
      }
      addPiece(font, size, run.style.color, segment, nl);
      if (nl == end) break;
      newLine();
      b = nl + 1;
    }
  }
}

}  // namespace

void UiPainter::Draw(const std::vector<UiNode>& nodes, Vec2 screenSize, const Button* pressed) {
  if (!ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  toImGui_ = (io.DisplaySize.x > 0.0f && screenSize.x > 0.0f) ? io.DisplaySize.x / screenSize.x : 1.0f;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const UiNode& node : nodes) {
    if (node.image) {
      Vec4 tint(1.0f);
      if (node.button && node.button->IsActiveAndEnabled()) {
        if (!node.button->interactable)
          tint = node.button->disabledColor;
        else if (node.button == pressed)
          tint = node.button->pressedColor;
      }
      DrawImage(list, node, *node.image, tint);
    }
    if (node.label) DrawLabel(list, node, *node.label);
  }
}

void UiPainter::DrawImage(ImDrawList& list, const UiNode& node, const Image& image, Vec4 tint) {
  Vec4 color = glm::clamp(image.color * tint, Vec4(0.0f), Vec4(1.0f));
  if (color.a <= 0.0f) return;
  mesh_.Clear();
  image.BuildMesh(node.rect, node.scale, mesh_);
  if (mesh_.indices.empty()) return;
  const Sprite* sprite = image.sprite.Get();
  void* texture = sprite ? textures_.Get(*sprite) : nullptr;
  ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  ImU32 col = ToColor(color);
  if (texture) list.PushTextureID(texture);
  list.PrimReserve(static_cast<int>(mesh_.indices.size()), static_cast<int>(mesh_.vertices.size()));
  // Read after PrimReserve: it may start a new vertex block.
  auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  for (const UiVertex& v : mesh_.vertices)
    list.PrimWriteVtx(ImVec2(v.position.x * toImGui_, v.position.y * toImGui_), texture ? ImVec2(v.uv.x, v.uv.y) : white,
                      col);
  for (uint16_t i : mesh_.indices) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
  if (texture) list.PopTextureID();
}

void UiPainter::DrawLabel(ImDrawList& list, const UiNode& node, const TextLabel& label) {
  const std::vector<TextRun>& runs = label.Runs();
  if (runs.empty()) return;
  float k = toImGui_;
  UiRect rect{node.rect.min * k, node.rect.max * k};
  static thread_local std::vector<Piece> pieces;
  static thread_local std::vector<Line> lines;
  pieces.clear();
  BuildLines(runs, node.scale * k, label.wrap, rect.Width(), fonts_, pieces, lines);

  float emptyLine = label.fontSize * node.scale * k;
  float total = 0.0f;
  for (Line& line : lines) {
    if (line.height <= 0.0f) line.height = emptyLine;
    total += line.height;
  }
  Vec2 align = label.AlignmentFactors();
  float outline = label.outlineWidth * node.scale * k;
  float y = rect.min.y + (rect.Height() - total) * align.y;
  for (const Line& line : lines) {
    float x = rect.min.x + (rect.Width() - line.width) * align.x;
    for (size_t i = line.first; i < line.last; ++i) {
      const Piece& p = pieces[i];
      if (p.begin < p.end) {
        ImVec2 pos(x, y + line.ascent - p.ascent);
        if (outline > 0.0f) {
          Vec4 oc = label.outlineColor;
          oc.a *= p.color.a;
          ImU32 ocol = ToColor(oc);
          static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
          for (const auto& d : kDirs)
            list.AddText(p.font, p.size, ImVec2(pos.x + d[0] * outline, pos.y + d[1] * outline), ocol, p.begin, p.end);
        }
        list.AddText(p.font, p.size, pos, ToColor(p.color), p.begin, p.end);
      }
      x += p.width;
    }
    y += line.height;
  }
}

}  // namespace lf
