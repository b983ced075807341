/*
 * Stores the surface size and pixel scale, replacing values that are unusable.
 */
#include "engine/input/Screen.h"

namespace lf {

void Screen::SetSize(int width, int height, float pixelScale) {
  s_width = width < 1 ? 1 : width;
  s_height = height < 1 ? 1 : height;
  s_pixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
}

}  // namespace lf
