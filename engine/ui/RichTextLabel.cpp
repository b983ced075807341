/*
 * Reparses the markup when it is stale, otherwise returns the cached runs.
 */
#include "engine/ui/RichTextLabel.h"

namespace lf {

const std::vector<TextRun>& RichTextLabel::Runs() const {
  if (RunsStale()) {
    runs_ = ParseRichText(text, BaseStyle());
    MarkRunsBuilt();
  }
  return runs_;
}

}  // namespace lf
