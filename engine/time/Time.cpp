/*
 * Keeps a clock whose scaled time advances in BeginFrame with the scale set at that moment, so a
 * later SetTimeScale shows from the next frame.
 */
#include "engine/time/Time.h"

#include <cassert>

namespace lf {

void Time::SetTimeScale(float scale) {
  assert(scale >= 0.0f && "Time::SetTimeScale: the time scale cannot be negative");
  State().timeScale = scale < 0.0f ? 0.0f : scale;
}

void Time::BeginFrame(float unscaledSeconds) {
  Clock& c = State();
  c.unscaledDeltaTime = unscaledSeconds;
  c.deltaTime = unscaledSeconds * c.timeScale;
  c.time += c.deltaTime;
  ++c.frameCount;
}

void Time::Reset() {
  State() = Clock{};
}

}  // namespace lf
