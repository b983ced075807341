/*
 * A static frame clock in which a new time scale reaches DeltaTime only at the next BeginFrame.
 */
#include "engine/time/Time.h"

#include <cassert>

namespace lf {

void Time::SetTimeScale(float scale) {
  assert(scale >= 0.0f && "Time::SetTimeScale: the time scale cannot be negative");
  // With asserts compiled out, a scale of -0.5 becomes 0.
  s_timeScale = scale < 0.0f ? 0.0f : scale;
}

void Time::BeginFrame(float unscaledSeconds) {
  s_unscaledDeltaTime = unscaledSeconds;
  s_deltaTime = unscaledSeconds * s_timeScale;
  s_time += s_deltaTime;
  ++s_frameCount;
}

void Time::Reset() {
  s_deltaTime = s_unscaledDeltaTime = 0.0f;
  s_timeScale = 1.0f;
  s_time = 0.0;
  s_frameCount = 0;
}

}  // namespace lf
