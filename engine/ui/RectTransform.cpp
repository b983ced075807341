#include "engine/ui/RectTransform.h"

namespace lf {

void RectTransform::VisitFields(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin);
  Field(v, "anchorMax", anchorMax);
  Field(v, "pivot", pivot);
  Field(v, "anchoredPosition", anchoredPosition);
  Field(v, "sizeDelta", sizeDelta);
}

UiRect RectTransform::ComputeRect(const UiRect& parent, float scale) const {
  Vec2 anchorLow = parent.PointAt(anchorMin);
  Vec2 anchorHigh = parent.PointAt(anchorMax);
  // A negative size (an inset larger than the parent) collapses to nothing rather than
  // turning the rect inside out.
  Vec2 size = glm::max((anchorHigh - anchorLow) + sizeDelta * scale, Vec2(0.0f));
  // The pivot sits at the same fraction of the anchor span as of the object's own rect, so an
  // anchor at the right edge with pivot 1 keeps the object flush with that edge.
  Vec2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
  Vec2 pivotPosition = reference + anchoredPosition * scale;
  Vec2 min = pivotPosition - size * pivot;
  return UiRect{min, min + size};
}

void RectTransform::Stretch(float inset) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(-2.0f * inset);
}

}  // namespace lf
