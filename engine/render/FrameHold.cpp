/*
 * Request keeps the longer of the pending and new hold: 0.1 then 0.05 leaves 0.1.
 */
#include "engine/render/FrameHold.h"

#include <algorithm>

namespace lf {

void FrameHold::Request(float seconds) { State().seconds = std::clamp(std::max(State().seconds, seconds), 0.0f, kMaxSeconds); }

float FrameHold::Take() {
  float seconds = State().seconds;
  State().seconds = 0.0f;
  return seconds;
}

}  // namespace lf
