#pragma once
// FrameHold: a request to hold the picture still for a moment (a hit-stop). The windowed loop
// takes it after presenting a frame and waits that long before the next one, then restarts its
// frame clock, so the game never sees the held time: every frame gets the step it would have
// had, and a run's trace is the same with or without holds. Headless runs never hold.
// A service of the current runtime; main thread only.
#include "engine/runtime/Runtime.h"

namespace lf {

class FrameHold {
 public:
  // At most this long, however many requests add up.
  static constexpr float kMaxSeconds = 0.25f;

  FrameHold() = delete;

  // Holds for the longest of the requests since the last Take.
  static void Request(float seconds);
  // The hold asked for since the last call (0 for none), clamped to kMaxSeconds; clears it.
  static float Take();
  static float Pending() { return State().seconds; }

 private:
  struct Pending_ {
    float seconds = 0.0f;
  };
  static Pending_& State() { return Runtime::Service<Pending_>(); }
};

}  // namespace lf
