/*
 * Keeps suspended coroutines in reusable slots and resumes those whose wait is over. Start and
 * ResumeAll both go through Resume, which frees the slot once the routine has ended, failed or
 * been stopped from inside itself. Handles pair a slot index with a generation, so a slot can be
 * reused while old handles to it are still around.
 */
#include "engine/routine/RoutineScheduler.h"

#include <cassert>
#include <exception>

#include "engine/time/Time.h"

namespace lf {

RoutineScheduler::RoutineScheduler() {
  slots_.reserve(64);
  slots_.push_back(Slot{});
}

RoutineScheduler::~RoutineScheduler() {
  for (size_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].handle) slots_[i].handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  assert(h && "RoutineScheduler::Start: empty routine");
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.bornFrame = Time::FrameCount();
  s.stopRequested = false;
  ++live_;
  RoutineHandle handle{index, s.generation};
  Resume(index);  // runs to its first wait; may free the slot
  // The first run may already have freed the slot and raised its generation; the handle then no
  // longer matches and an empty one is returned.
  return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  return h.index != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
         slots_[h.index].handle && !slots_[h.index].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Slot& s = slots_[h.index];
  if (s.running)
    s.stopRequested = true;  // freed when its resume returns
  else
    Free(h.index);
}

void RoutineScheduler::StopAll(const Component* owner) {
  if (live_ == 0) return;
  for (uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].handle && slots_[i].owner == owner) Stop({i, slots_[i].generation});
}

void RoutineScheduler::Resume(uint32_t index) {
  Routine::Handle h = slots_[index].handle;
  slots_[index].running = true;
  h.resume();
  // The slot vector may have grown during the resume; index it afresh.
  Slot& s = slots_[index];
  s.running = false;
  // Copied out first, since Free destroys the promise that holds it; rethrowing comes last so the
  // slot is already released when the exception leaves.
  std::exception_ptr failure = h.promise().failure;
  if (h.done() || s.stopRequested || failure) Free(index);
  if (failure) std::rethrow_exception(failure);
}

void RoutineScheduler::ResumeAll(float dt) {
  uint64_t frame = Time::FrameCount();
  size_t count = slots_.size();  // routines started during this pass wait for the next frame
  for (uint32_t i = 1; i < count; ++i) {
    Slot& s = slots_[i];
    // The birth frame also holds back a routine started during this pass in a reused slot below
    // `count`.
    if (!s.handle || s.running || s.stopRequested || s.bornFrame >= frame) continue;
    detail::RoutineWait& wait = s.handle.promise().wait;
    if (wait.kind == detail::RoutineWait::Kind::Seconds) {
      // The remainder lives in the promise between frames: a wait of 0.05 with dt 0.02 goes 0.03,
      // 0.01, -0.01 and resumes on the third pass. The small tolerance keeps a rounding remainder
      // from costing another frame.
      wait.seconds -= dt;
      if (wait.seconds > 1e-6f) continue;
    }
    Resume(i);
  }
}

void RoutineScheduler::Free(uint32_t index) {
  Slot& s = slots_[index];
  s.handle.destroy();
  s.handle = {};
  s.owner = nullptr;
  s.running = false;
  s.stopRequested = false;
  // Makes every handle to the ended routine fail IsRunning, even after the index is handed out
  // again.
  ++s.generation;
  free_.push_back(index);
  --live_;
}

}  // namespace lf
