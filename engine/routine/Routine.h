#pragma once
// Timed routines on C++20 coroutines: a component's member function that returns Routine and
// waits with co_await. StartRoutine runs it at once up to its first co_await; from then on it
// resumes in step 5 of each frame whose wait is over. A routine ends with its component, and
// stops when the component's object is deactivated.
//
//   Routine Spawner::Waves() {
//     while (true) {
//       SpawnWave();
//       co_await WaitForSeconds(interval);  // scaled seconds: a time scale of 0 holds it
//     }
//   }
//
//   void Spawner::Start() { _waves = StartRoutine(Waves()); }
//   void Spawner::OnBossSpawn(BossSpawnEvent&) { StopRoutine(_waves); }
//
// Coroutine frames come from a pool: starting a routine allocates nothing in steady state.
// The coroutine machinery is in RoutineDetail.h; the scene runs routines with RoutineScheduler.
#include <cstdint>

#include "engine/routine/RoutineDetail.h"

namespace lf {

// co_await NextFrame(): resume on the next frame.
struct NextFrame : detail::RoutineAwaiter {
  NextFrame() : RoutineAwaiter{{detail::RoutineWait::Kind::NextFrame, 0.0f}} {}
};

// co_await WaitForSeconds(s): resume on the first frame by which `s` scaled seconds have passed.
// A time scale of 0 holds it.
struct WaitForSeconds : detail::RoutineAwaiter {
  explicit WaitForSeconds(float seconds) : RoutineAwaiter{{detail::RoutineWait::Kind::Seconds, seconds}} {}
};

// What StartRoutine gives back, for StopRoutine; empty for a routine that ended at once.
// A handle kept after its routine has ended is harmless: stopping it does nothing.
struct RoutineHandle {
  uint32_t index = 0;  // 0: none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a routine function returns. Hand it to StartRoutine; one never started is freed unrun.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = detail::RoutineCoroutine;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  friend detail::RoutinePromise;
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

}  // namespace lf
