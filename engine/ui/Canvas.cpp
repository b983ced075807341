#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"

namespace lf {

void Canvas::VisitFields(FieldVisitor& v) {
  Field(v, "renderMode", renderMode);
  Field(v, "referenceResolution", referenceResolution);
  Field(v, "matchWidthOrHeight", matchWidthOrHeight);
  Field(v, "sortOrder", sortOrder);
  Field(v, "worldSize", worldSize);
  Field(v, "worldOffset", worldOffset);
  Field(v, "referenceDepth", referenceDepth);
  Field(v, "sharedFocus", sharedFocus);
}

void Canvas::OnEnable() { EnabledList<Canvas>::Add(this); }
void Canvas::OnDisable() { EnabledList<Canvas>::Remove(this); }
Canvas::~Canvas() { EnabledList<Canvas>::Remove(this); }

float Canvas::ScaleFor(Vec2 screenSize) const {
  // A degenerate reference or screen would give 0, infinity or NaN; 1 keeps layout sane.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || !(screenSize.x > 0.0f) ||
      !(screenSize.y > 0.0f))
    return 1.0f;
  float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
  // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for 0.5.
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace lf
