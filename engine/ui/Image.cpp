/*
 * Turns a sprite and its settings into UI geometry, with BuildMesh choosing between a sliced, a
 * filled and a plain quad. The fill amount is clamped on reading as well as on setting, because
 * VisitFields exposes the raw field.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace lf {
namespace {

// NaN and both infinities give 0, while 1.5 gives 1.
float Clamp01OrZero(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The largest rect of the sprite's aspect centred inside `rect`.
UiRect FitAspect(const UiRect& rect, const Sprite& s) {
  if (s.PixelWidth() <= 0 || s.PixelHeight() <= 0 || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return rect;
  float aspect = static_cast<float>(s.PixelWidth()) / static_cast<float>(s.PixelHeight());
  Vec2 size = rect.Size();
  // For a square sprite in a 200x100 rect, 2 > 1, so the width shrinks to 100.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  Vec2 min = rect.Center() - size * 0.5f;
  return UiRect{min, min + size};
}

}  // namespace

void Image::VisitFields(FieldVisitor& v) {
  Field(v, "sprite", sprite, kMayBeEmpty);
  Field(v, "color", color);
  Field(v, "type", type);
  Field(v, "fillMethod", fillMethod);
  Field(v, "fillAmount", fillAmount_);
  Field(v, "fillClockwise", fillClockwise);
  Field(v, "preserveAspect", preserveAspect);
  Field(v, "raycastTarget", raycastTarget);
}

float Image::FillAmount() const { return Clamp01OrZero(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01OrZero(amount); }

void Image::BuildMesh(const UiRect& rect, float scale, UiMesh& out) const {
  const Sprite* s = sprite.Get();
  const UiRect fullUv{Vec2(0.0f), Vec2(1.0f)};
  // Sliced images without a sprite or border fall through to the plain quad; the size tests also
  // guard the divisions below.
  if (type == ImageType::Sliced && s && s->SliceBorder() > 0.0f && s->PixelWidth() > 0 && s->PixelHeight() > 0) {
    float border = s->SliceBorder();
    // A border of 16 on a 64-pixel side is 0.25 in uv, and at scale 2 it is drawn 32 screen pixels
    // wide.
    Vec2 uvBorder(border / static_cast<float>(s->PixelWidth()), border / static_cast<float>(s->PixelHeight()));
    out.AddSliced(rect, border * scale, uvBorder);
    return;
  }
  UiRect target = (preserveAspect && s) ? FitAspect(rect, *s) : rect;
  if (type == ImageType::Filled)
    out.AddFilled(target, fullUv, fillMethod, FillAmount(), fillClockwise);
  else
    out.AddQuad(target, fullUv);
}

}  // namespace lf
