#pragma once
// PointerState: what the UI needs of the primary pointer in one frame. The app fills it from
// engine/input's Pointer (or a script) and hands it to UiSystem; the UI never reads input
// devices itself.
#include "engine/math/Types.h"

namespace lf {

struct PointerState {
  bool down = false;  // went down this frame
  bool held = false;  // down in this frame, including the frame it went down
  bool up = false;    // went up this frame
  Vec2 position{0.0f};  // screen pixels, top-left origin, y down
};

}  // namespace lf
