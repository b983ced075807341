#pragma once
// Image: draws a sprite (or a plain colour without one) over its object's rect, tinted by
// `color`. Filled images show only `fillAmount` of themselves (progress bars, booster
// timers); sliced images keep the sprite's border unstretched (rounded buttons of any size).
// With `raycastTarget` it catches the pointer: a press on it reaches the button it belongs to
// (on its object or a parent) and never the widgets below.
//
// Lifecycle: no hooks; UiSystem draws it while it is enabled and under an active canvas.
#include "engine/math/Types.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace lf {

enum class ImageType : int { Simple, Sliced, Filled };

template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial"};
};

class Image : public Component {
  LF_COMPONENT(Image)

 public:
  AssetRef<Sprite> sprite;  // may stay empty: a plain rect in `color`
  Vec4 color{1.0f};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillClockwise = true;  // Radial
  // Simple and Filled: fit the sprite's aspect inside the rect instead of stretching it.
  bool preserveAspect = false;
  bool raycastTarget = true;

  void VisitFields(FieldVisitor& v) override;

  // 0..1; anything else (including NaN) is clamped when set, and content values when read.
  float FillAmount() const;
  void SetFillAmount(float amount);

  // The geometry for drawing into `rect` with `scale` screen pixels per reference pixel
  // (slice borders are in sprite pixels, drawn at reference size).
  void BuildMesh(const UiRect& rect, float scale, UiMesh& out) const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace lf
