#pragma once
// Frame time and time scale. Process-wide: the time scale survives scene reloads.
#include <cstdint>

namespace lf {

class Time {
 public:
  // Seconds of the current frame, scaled by the time scale.
  static float DeltaTime() { return s_deltaTime; }
  static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
  // Scaled seconds since the process started its first frame.
  static double TimeSinceStart() { return s_time; }
  // 0 freezes the world (start screen, tutorial); 1 is normal play. Any value >= 0 works.
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale);
  // Frames begun so far; the first frame is frame 1.
  static uint64_t FrameCount() { return s_frameCount; }

  // Engine only: starts a frame of `unscaledSeconds`.
  static void BeginFrame(float unscaledSeconds);
  // Tests only: back to the state of a fresh process.
  static void Reset();

 private:
  static inline float s_deltaTime = 0.0f;
  static inline float s_unscaledDeltaTime = 0.0f;
  static inline float s_timeScale = 1.0f;
  static inline double s_time = 0.0;
  static inline uint64_t s_frameCount = 0;
};

}  // namespace lf
