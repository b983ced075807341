#include "engine/input/Screen.h"

namespace lf {

void Screen::SetSize(int width, int height, float pixelScale) {
  Surface& s = State();
  s.width = width < 1 ? 1 : width;
  s.height = height < 1 ? 1 : height;
  s.pixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
}

}  // namespace lf
