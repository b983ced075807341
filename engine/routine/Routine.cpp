#include "engine/routine/Routine.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <new>

#include "engine/time/Time.h"

namespace lf {
namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap.
constexpr size_t kClassBytes = 64;
constexpr size_t kClassCount = 64;

struct FreeFrame {
  FreeFrame* next;
};

struct Pool {
  std::array<FreeFrame*, kClassCount> free{};
  size_t outstanding = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

size_t ClassOf(size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* RoutineFramePool::Allocate(size_t bytes) {
  Pool& pool = ThePool();
  ++pool.outstanding;
  size_t cls = ClassOf(bytes);
  if (cls >= kClassCount) return ::operator new(bytes);
  if (FreeFrame* f = pool.free[cls]) {
    pool.free[cls] = f->next;
    return f;
  }
  return ::operator new((cls + 1) * kClassBytes);
}

void RoutineFramePool::Release(void* frame, size_t bytes) {
  Pool& pool = ThePool();
  --pool.outstanding;
  size_t cls = ClassOf(bytes);
  if (cls >= kClassCount) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = pool.free[cls];
  pool.free[cls] = f;
}

size_t RoutineFramePool::Outstanding() { return ThePool().outstanding; }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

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
  std::exception_ptr failure = h.promise().failure;
  if (h.done() || s.stopRequested || failure) Free(index);
  if (failure) std::rethrow_exception(failure);
}

void RoutineScheduler::ResumeAll(float dt) {
  uint64_t frame = Time::FrameCount();
  size_t count = slots_.size();  // routines started during this pass wait for the next frame
  for (uint32_t i = 1; i < count; ++i) {
    Slot& s = slots_[i];
    if (!s.handle || s.running || s.stopRequested || s.bornFrame >= frame) continue;
    RoutineWait& wait = s.handle.promise().wait;
    if (wait.kind == RoutineWait::Kind::Seconds) {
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
  ++s.generation;
  free_.push_back(index);
  --live_;
}

}  // namespace lf
