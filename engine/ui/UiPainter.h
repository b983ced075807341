#pragma once
// UiPainter: turns laid-out UI nodes into ImGui draw-list commands (textured triangles for
// images, glyph quads for text). Owns the UI fonts and the sprite textures.
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/SpriteTextures.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiMesh.h"

struct ImDrawList;

namespace lf {

class Button;
class Image;
class TextLabel;
struct UiNode;

class UiPainter {
 public:
  void LoadFonts() { fonts_.Load(); }
  void SetGlLoader(SpriteTextures::ProcLoader loader) { textures_.SetLoader(loader); }
  void ReleaseGpuResources() { textures_.ReleaseAll(); }

  // Needs a current ImGui frame; does nothing without an ImGui context.
  void Draw(const std::vector<UiNode>& nodes, Vec2 screenSize, const Button* pressed);

 private:
  void DrawImage(ImDrawList& list, const UiNode& node, const Image& image, Vec4 tint);
  void DrawLabel(ImDrawList& list, const UiNode& node, const TextLabel& label);

  UiFonts fonts_;
  SpriteTextures textures_;
  UiMesh mesh_;        // reused between images
  float toImGui_ = 1.0f;  // ImGui display units per screen pixel
};

}  // namespace lf
