#pragma once
// UiFonts: the TrueType faces of the UI (DejaVu Sans regular and bold) baked into ImGui's
// font atlas at a few sizes; text picks the smallest baked size at least as large as it is
// drawn, so big numbers stay sharp and small labels stay light.
struct ImFont;

namespace lf {

class UiFonts {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // Adds the faces to the current ImGui context's atlas. The first font added becomes the
  // default of ImGui windows (the editor, the debug overlay).
  void Load();
  bool Loaded() const { return loaded_; }
  // Null before Load (then ImGui's current font is used).
  ImFont* Pick(bool bold, float pixelSize) const;

 private:
  static constexpr int kSizeCount = 3;
  static constexpr float kSizes[kSizeCount] = {22.0f, 44.0f, 80.0f};
  ImFont* regular_[kSizeCount] = {};
  ImFont* bold_[kSizeCount] = {};
  bool loaded_ = false;
};

}  // namespace lf
