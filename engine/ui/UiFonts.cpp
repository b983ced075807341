/*
 * Bakes the regular and bold faces into ImGui's font atlas and picks one by weight and drawn size.
 * Load fills both arrays, substituting one face for the other when a file cannot be read, and Pick
 * searches them; loaded_ makes later Load calls do nothing.
 */
#include "engine/ui/UiFonts.h"

#include <imgui.h>

#include <cstdio>

#include "engine/log/Log.h"

namespace lf {
namespace {

bool Readable(const char* path) {
  if (FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

ImFont* AddFace(ImFontAtlas& atlas, const char* path, float size) {
  ImFontConfig config;
  // Horizontal oversampling sharpens small text; large glyphs do not need it and would only
  // grow the atlas.
  config.OversampleH = size < 30.0f ? 2 : 1;
  config.OversampleV = 1;
  return atlas.AddFontFromFileTTF(path, size, &config);
}

}  // namespace

void UiFonts::Load() {
  if (loaded_) return;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  bool haveRegular = Readable(kRegularPath);
  bool haveBold = Readable(kBoldPath);
  if (!haveRegular) Log::Error("UiFonts: cannot read '%s'", kRegularPath);
  if (!haveBold) Log::Error("UiFonts: cannot read '%s'", kBoldPath);
  // ImGui windows get a readable default first.
  if (haveRegular)
    AddFace(atlas, kRegularPath, 16.0f);
  else
    atlas.AddFontDefault();
  for (int i = 0; i < kSizeCount; ++i) {
    // With one file missing, its slots take the other face; with both missing they stay null.
    regular_[i] = haveRegular ? AddFace(atlas, kRegularPath, kSizes[i]) : nullptr;
    bold_[i] = haveBold ? AddFace(atlas, kBoldPath, kSizes[i]) : regular_[i];
    if (!regular_[i]) regular_[i] = bold_[i];
  }
  if (!haveRegular && !haveBold) Log::Warning("UiFonts: using ImGui's built-in font for the UI");
  loaded_ = true;
}

ImFont* UiFonts::Pick(bool bold, float pixelSize) const {
  ImFont* const* faces = bold ? bold_ : regular_;
  // kSizes ascends, so the first match is the smallest: 30 picks 44, while 100 matches none and
  // gets the 80 face.
  for (int i = 0; i < kSizeCount; ++i)
    if (faces[i] && kSizes[i] >= pixelSize) return faces[i];
  return faces[kSizeCount - 1];
}

}  // namespace lf
