#pragma once
// Frame time and time scale, a service of the current runtime: the time scale survives scene
// reloads.
#include <cstdint>

#include "engine/runtime/Runtime.h"

namespace lf {

class Time {
 public:
  // Seconds of the current frame, scaled by the time scale.
  static float DeltaTime() { return State().deltaTime; }
  static float UnscaledDeltaTime() { return State().unscaledDeltaTime; }
  // Scaled seconds since the process started its first frame.
  static double TimeSinceStart() { return State().time; }
  // 0 freezes the world (start screen, tutorial); 1 is normal play. Any value >= 0 works.
  static float TimeScale() { return State().timeScale; }
  static void SetTimeScale(float scale);
  // Frames begun so far; the first frame is frame 1.
  static uint64_t FrameCount() { return State().frameCount; }

  // Engine only: starts a frame of `unscaledSeconds`.
  static void BeginFrame(float unscaledSeconds);
  // Tests only: back to the state of a fresh runtime.
  static void Reset();

 private:
  struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    uint64_t frameCount = 0;
  };
  static Clock& State() { return Runtime::Service<Clock>(); }
};

}  // namespace lf
