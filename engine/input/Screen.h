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

  // Where the surface lies in the window's drawable, in pixels: the whole of it, unless the
  // window pillarboxes the game (a portrait game on a landscape screen). Pointer positions
  // arrive over the whole window and are moved onto the surface with these.
  static int OriginX() { return State().originX; }
  static int OriginY() { return State().originY; }
  static int WindowWidth() { return State().windowWidth; }
  static int WindowHeight() { return State().windowHeight; }

  // Sizes below 1 pixel are taken as 1, so an aspect ratio can always be formed. The surface
  // then fills the window.
  static void SetSize(int width, int height, float pixelScale = 1.0f);
  // The surface inside a larger window: its size and its top-left corner there.
  static void SetPlacement(int width, int height, int originX, int originY, int windowWidth, int windowHeight,
                           float pixelScale = 1.0f);
  // Tests: back to the portrait default.
  static void Reset() { SetSize(kDefaultWidth, kDefaultHeight, 1.0f); }

 private:
  struct Surface {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float pixelScale = 1.0f;
    int originX = 0;
    int originY = 0;
    int windowWidth = kDefaultWidth;
    int windowHeight = kDefaultHeight;
  };
  static Surface& State() { return Runtime::Service<Surface>(); }
};

}  // namespace lf
