#pragma once
// TextLabel: one style of text inside its object's rect, aligned on both axes. Lines break at
// '\n', and at spaces when `wrap` is on. Bold picks the bold face; an outline (pixels, in
// reference size) keeps numbers readable over a busy world.
//
// Lifecycle: no hooks; UiSystem draws it while it is enabled and under an active canvas.
#include <string>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RichText.h"

namespace lf {

enum class TextAlignment : int {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class TextLabel : public Component {
  LF_COMPONENT(TextLabel)

 public:
  std::string text;
  float fontSize = 32.0f;  // reference pixels
  Vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  float outlineWidth = 0.0f;  // reference pixels; 0 = none
  Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool wrap = false;
  bool raycastTarget = false;

  void VisitFields(FieldVisitor& v) override;

  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }

  // The style of unmarked text, sizes in reference pixels.
  TextStyle BaseStyle() const { return TextStyle{color, fontSize, bold}; }

  // Horizontal and vertical placement, each 0 (left/top), 0.5 or 1 (right/bottom).
  Vec2 AlignmentFactors() const;

  // The text as styled runs, sizes in reference pixels: one run of the base style here;
  // RichTextLabel parses its markup. Valid until the text or style changes.
  virtual const std::vector<TextRun>& Runs() const;

 protected:
  // Rebuilt when the text or the base style differs from what the runs were made from.
  mutable std::vector<TextRun> runs_;
  mutable std::string runsText_;
  mutable TextStyle runsStyle_;
  mutable bool runsValid_ = false;
  bool RunsStale() const { return !runsValid_ || runsText_ != text || !(runsStyle_ == BaseStyle()); }
  void MarkRunsBuilt() const {
    runsText_ = text;
    runsStyle_ = BaseStyle();
    runsValid_ = true;
  }
};

}  // namespace lf
