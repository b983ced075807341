#pragma once
// RectTransform: where a UI object sits inside its parent's rect. Anchors are fractions of
// the parent rect (0, 0 = top-left, 1, 1 = bottom-right); when both anchors of an axis are
// equal the object keeps its size on that axis, when they differ it stretches with the parent.
// `sizeDelta` is added to the anchors' span and `anchoredPosition` moves the pivot away from
// the anchors' reference point, both in reference pixels (scaled by the canvas), y down.
//
// An object under a canvas without a RectTransform fills its parent's rect. The computed rect
// is screen pixels, refreshed by each UiSystem layout pass (see Rect()).
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace lf {

class RectTransform : public Component {
  LF_COMPONENT(RectTransform)

 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  // The point of the object's own rect that anchoredPosition places: 0, 0 = its top-left.
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void VisitFields(FieldVisitor& v) override;

  // The rect inside `parent` (screen pixels) with `scale` screen pixels per reference pixel.
  UiRect ComputeRect(const UiRect& parent, float scale) const;

  // Helpers for building UI in code.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent rect, inset by `inset` reference pixels on each side.
  void Stretch(float inset = 0.0f);

  // The rect of the last layout pass; empty before the first one or while the object is not
  // under an active canvas.
  const UiRect& Rect() const { return rect_; }
  void SetComputedRect(const UiRect& rect) { rect_ = rect; }

 private:
  UiRect rect_;
};

}  // namespace lf
