/*
 * Stores the surface's size and its place in the window, forcing each value into a usable range.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace lf {

void Screen::SetSize(int width, int height, float pixelScale) {
  SetPlacement(width, height, 0, 0, width, height, pixelScale);
}

void Screen::SetPlacement(int width, int height, int originX, int originY, int windowWidth, int windowHeight,
                          float pixelScale) {
  Surface& s = State();
  s.width = std::max(width, 1);
  s.height = std::max(height, 1);
  s.pixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
  // Raised to the surface size first, so the upper bounds of the origin clamps cannot be negative,
  // as std::clamp requires.
  s.windowWidth = std::max(windowWidth, s.width);
  s.windowHeight = std::max(windowHeight, s.height);
  s.originX = std::clamp(originX, 0, s.windowWidth - s.width);
  s.originY = std::clamp(originY, 0, s.windowHeight - s.height);
}

}  // namespace lf
