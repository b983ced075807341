#pragma once
// Screen: the size of the surface the game draws on, in pixels. Pointer positions, camera
// projections and the UI layout all use these pixels (top-left origin). The window sets it
// when it opens and on every resize; headless runs keep the portrait default. A service of the
// current runtime.
#include "engine/runtime/Runtime.h"

namespace lf {

class Screen {
 public:
  Screen() = delete;

  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int Width() { return State().width; }
  static int Height() { return State().height; }
  // Drawable pixels per window unit: 1 on ordinary displays, 2 on most high-density ones.
  // Mouse events arrive in window units and are scaled by this.
  static float PixelScale() { return State().pixelScale; }
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }

  // Sizes below 1 pixel are taken as 1, so an aspect ratio can always be formed.
  static void SetSize(int width, int height, float pixelScale = 1.0f);
  // Tests: back to the portrait default.
  static void Reset() { SetSize(kDefaultWidth, kDefaultHeight, 1.0f); }

 private:
  struct Surface {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float pixelScale = 1.0f;
  };
  static Surface& State() { return Runtime::Service<Surface>(); }
};

}  // namespace lf
