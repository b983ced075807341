#pragma once
// RichTextLabel: a TextLabel whose text may carry colour, size and bold tags (see RichText.h),
// e.g. "<size=40>12</size> <color=#ff4040>HP</color>". Sizes in tags are reference pixels,
// scaled with the canvas like fontSize. A field typed TextLabel accepts it too.
#include <vector>

#include "engine/ui/TextLabel.h"

namespace lf {

class RichTextLabel : public TextLabel {
  LF_COMPONENT(RichTextLabel)

 public:
  // Parsed once per change of the text or base style; labels change far less often than they
  // are drawn.
  const std::vector<TextRun>& Runs() const override;
};

}  // namespace lf
