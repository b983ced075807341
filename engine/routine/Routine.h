#pragma once
// Timed routines on C++20 coroutines. A component starts one with StartRoutine; the routine
// runs at once up to its first co_await, then resumes once per frame, in step 5 of the frame.
//
//   Routine Timer() {
//     while (true) {
//       _playTimer += Time::DeltaTime();
//       co_await NextFrame();
//     }
//   }
//
// Coroutine frames come from a pool: starting a routine allocates nothing in steady state.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace lf {

// Frame memory for coroutines, recycled by size class.
class RoutineFramePool {
 public:
  static void* Allocate(size_t bytes);
  static void Release(void* frame, size_t bytes);
  // Frames handed out and not yet returned; for tests.
  static size_t Outstanding();
};

struct RoutineWait {
  enum class Kind : uint8_t { NextFrame, Seconds, Done } kind = Kind::NextFrame;
  float seconds = 0.0f;  // scaled seconds still to wait, for Kind::Seconds
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      wait.kind = RoutineWait::Kind::Done;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    static void* operator new(size_t bytes) { return RoutineFramePool::Allocate(bytes); }
    static void operator delete(void* p, size_t bytes) { RoutineFramePool::Release(p, bytes); }
  };
  using Handle = std::coroutine_handle<promise_type>;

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
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0f}; }
  void await_resume() const noexcept {}
};

// co_await WaitForSeconds(s): resume on the first frame by which `s` scaled seconds have passed.
// A time scale of 0 holds it.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = {RoutineWait::Kind::Seconds, seconds}; }
  void await_resume() const noexcept {}
};

// Identifies a started routine; stale handles are harmless.
struct RoutineHandle {
  uint32_t index = 0;  // 0: none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Component;

// Runs the routines of one scene. Owned by the Scene.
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
