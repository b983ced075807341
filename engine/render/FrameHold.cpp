/*
 * Requests merge by maximum into one static value: 0.1 then 0.05 holds 0.1.
 */
#include "engine/render/FrameHold.h"

#include <algorithm>

namespace lf {

void FrameHold::Request(float seconds) { s_pending = std::clamp(std::max(s_pending, seconds), 0.0f, kMaxSeconds); }

float FrameHold::Take() {
  float seconds = s_pending;
  s_pending = 0.0f;
  return seconds;
}

}  // namespace lf
