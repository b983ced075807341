#pragma once
// RoutineScheduler: runs the routines of one scene (the Scene owns it; components reach it
// through StartRoutine and StopRoutine). Start runs a routine to its first wait; ResumeAll is
// step 5 of the frame; a routine started during a frame first resumes on the next one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace lf {

class Component;

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait, then keeps it. A routine that ends at once gives an
  // empty handle. A failure inside the routine leaves through this call.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;

  // Step 5 of the frame: resumes every routine that was waiting when the step began and whose
  // wait is over, with `dt` scaled seconds having passed.
  void ResumeAll(float dt);

  size_t Count() const { return live_; }

 private:
  struct Slot {
    Routine::Handle handle;
    const Component* owner = nullptr;
    uint32_t generation = 1;
    uint64_t bornFrame = 0;    // frame in which it started; it first resumes on a later frame
    bool running = false;      // inside resume right now
    bool stopRequested = false;
  };
  void Resume(uint32_t index);
  void Free(uint32_t index);

  std::vector<Slot> slots_;  // slot 0 unused; capacity is kept, so steady state allocates nothing
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace lf
