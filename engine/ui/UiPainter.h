#pragma once
// UiPainter: turns laid-out UI nodes into ImGui draw-list commands: textured triangles for
// images, glyph quads for text, reordered by UiBatcher so that a screen draws in few calls.
// Owns the UI fonts and the sprite atlas.
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiMesh.h"

struct ImDrawList;
struct ImFont;

namespace lf {

class Button;
class Image;
class TextLabel;
struct UiNode;

class UiPainter {
 public:
  void LoadFonts() { fonts_.Load(); }
  void ReleaseGpuResources() { atlas_.ReleaseAll(); }

  // Needs a current ImGui frame; does nothing without an ImGui context. The focused button
  // gets a ring around it, over everything.
  void Draw(const std::vector<UiNode>& nodes, Vec2 screenSize, const Button* pressed,
            const Button* focused = nullptr);

 private:
  struct Piece {
    ImFont* font;
    float size;  // ImGui units
    Vec4 color;
    const char* begin;
    const char* end;
    float width;
    float ascent;
    Vec2 position;  // top-left, set once the lines are placed
  };
  struct Line {
    size_t first = 0;  // pieces [first, last)
    size_t last = 0;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
  };
  struct Item {
    bool text = false;
    Vec4 color{1.0f};
    SpriteRegion region;           // images: where the texture coordinates point
    size_t first = 0, last = 0;    // images: indices; text: pieces
    size_t firstVertex = 0;        // images
    float outline = 0.0f;          // text, ImGui units
    Vec4 outlineColor{0.0f};
  };

  void AddFocusRing(ImDrawList& list, const UiNode& node) const;
  void AddImage(const UiNode& node, const Image& image, Vec4 tint);
  void AddLabel(const UiNode& node, const TextLabel& label);
  void BuildLines(const TextLabel& label, float sizeFactor, float wrapWidth);
  void Emit(ImDrawList& list, const Item& item);

  UiFonts fonts_;
  SpriteAtlas atlas_;
  float toImGui_ = 1.0f;  // ImGui display units per screen pixel
  void* fontTexture_ = nullptr;
  // Per frame, kept to reuse their memory.
  UiMesh mesh_;
  std::vector<UiVertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<Piece> pieces_;
  std::vector<Line> lines_;
  std::vector<Item> items_;
  std::vector<BatchItem> batch_;
  std::vector<size_t> order_;
};

}  // namespace lf
