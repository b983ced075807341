#pragma once
// Canvas: the root of a tree of UI objects. Its children lay out their RectTransforms inside
// the canvas rect, in reference pixels that the canvas scales to the screen.
//
// Screen space: the canvas rect is the whole screen; `sortOrder` stacks canvases (higher on
// top). World space: the canvas rect is `worldSize` reference pixels centred on the screen
// point of the object's position plus `worldOffset`, so labels float over a 3D object and stay
// parallel to the screen (enemies' health numbers); it is drawn below every screen canvas, far
// ones first. A canvas inside another canvas's tree is part of that tree.
//
// Lifecycle: OnEnable lists it for UiSystem in its scene's Enabled<Canvas>(), OnDisable takes
// it off; UiSystem lays out the listed canvases at each pass and stores the screen size and
// scale of that pass here.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace lf {

enum class CanvasRenderMode : int { ScreenSpace, WorldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
  static constexpr const char* names[] = {"ScreenSpace", "WorldSpace"};
};

class Canvas : public Component {
  LF_COMPONENT(Canvas)

 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  // The screen size the layout was designed for, in pixels.
  Vec2 referenceResolution{540.0f, 960.0f};
  // 0 scales with the screen width, 1 with its height; between blends them geometrically.
  float matchWidthOrHeight = 0.5f;
  // Screen space: canvases with a higher order draw on top and are hit first.
  int sortOrder = 0;
  // World space: size of the canvas rect in reference pixels, and the offset from the object's
  // position (world units) of the point it is centred on.
  Vec2 worldSize{160.0f, 60.0f};
  Vec3 worldOffset{0.0f};
  // World space: at this camera depth (world units) the canvas has its reference size; nearer
  // it grows (up to 3 times), farther it shrinks. 0 keeps one size at every depth.
  float referenceDepth = 0.0f;
  // Screen space: its focusable buttons form one focus group across its panels (a HUD), and
  // none of them holds the focus until a key moves it there, so a submit key pressed in play
  // never presses a button the player did not choose.
  bool sharedFocus = false;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  // Screen pixels per reference pixel for a screen of `screenSize` pixels.
  float ScaleFor(Vec2 screenSize) const;

  // As of the last layout pass: the screen size and this canvas's scale (world canvases
  // include their depth factor).
  Vec2 ScreenSize() const { return screenSize_; }
  float ScaleFactor() const { return scaleFactor_; }

  // UiSystem: records the layout pass.
  void SetLayoutResult(Vec2 screenSize, float scaleFactor) {
    screenSize_ = screenSize;
    scaleFactor_ = scaleFactor;
  }

 private:
  Vec2 screenSize_{0.0f};
  float scaleFactor_ = 1.0f;
};

}  // namespace lf
