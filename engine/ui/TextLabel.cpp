/*
 * Offers the label's settings to a field visitor, turns the alignment into placement factors and
 * caches the text as one styled run.
 */
#include "engine/ui/TextLabel.h"

namespace lf {

void TextLabel::VisitFields(FieldVisitor& v) {
  Field(v, "text", text);
  Field(v, "fontSize", fontSize);
  Field(v, "color", color);
  Field(v, "alignment", alignment);
  Field(v, "bold", bold);
  Field(v, "outlineWidth", outlineWidth);
  Field(v, "outlineColor", outlineColor);
  Field(v, "wrap", wrap);
  Field(v, "raycastTarget", raycastTarget);
}

Vec2 TextLabel::AlignmentFactors() const {
  int a = static_cast<int>(alignment);
  if (a < 0 || a > 8) a = 4;  // a bad value centres rather than indexing out of range
  // Values run in rows of three: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3 = 1 give (1, 0.5).
  return Vec2(static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f);
}

const std::vector<TextRun>& TextLabel::Runs() const {
  if (RunsStale()) {
    runs_.clear();
    if (!text.empty()) runs_.push_back(TextRun{text, BaseStyle()});
    MarkRunsBuilt();
  }
  return runs_;
}

}  // namespace lf
