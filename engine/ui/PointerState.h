#pragma once
// PointerState and UiKeys: what the UI needs of the primary pointer and of the keyboard in one
// frame. The app fills them from engine/input's Pointer and Keyboard (or a script) and hands
// them to UiSystem; the UI never reads input devices itself.
#include "engine/math/Types.h"

namespace lf {

struct PointerState {
  bool down = false;  // went down this frame
  bool held = false;  // down in this frame, including the frame it went down
  bool up = false;    // went up this frame
  Vec2 position{0.0f};  // screen pixels, top-left origin, y down
};

// Keys that went down this frame: press the focused button, move the focus on or back.
struct UiKeys {
  bool submit = false;
  bool next = false;
  bool previous = false;
};

}  // namespace lf
