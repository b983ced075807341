#pragma once
// The coroutine machinery behind Routine (Routine.h): the promise that C++ looks for, the
// wait each co_await leaves in it, and the pool the coroutine frames come from. A routine's
// author needs none of it.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/routine/Coroutine.h"

namespace lf {

class Routine;

namespace detail {

// Frame memory for coroutines, recycled by size class.
class RoutineFramePool {
 public:
  static void* Allocate(size_t bytes);
  static void Release(void* frame, size_t bytes);
  // Frames handed out and not yet returned; for tests.
  static size_t Outstanding();
};

// What a suspended routine waits for; the scheduler reads it each frame.
struct RoutineWait {
  enum class Kind : uint8_t { NextFrame, Seconds, Done } kind = Kind::NextFrame;
  float seconds = 0.0f;  // scaled seconds still to wait, for Kind::Seconds
};

// The promise of every Routine: starts suspended (the scheduler runs it), keeps the wait and
// any exception that left the body, and takes its frame from the pool.
class RoutinePromise {
 public:
  RoutineWait wait;
  std::exception_ptr failure;

  Routine get_return_object();
  coro::suspend_always initial_suspend() noexcept { return {}; }
  coro::suspend_always final_suspend() noexcept {
    wait.kind = RoutineWait::Kind::Done;
    return {};
  }
  void return_void() {}
  void unhandled_exception() { failure = std::current_exception(); }

  static void* operator new(size_t bytes) { return RoutineFramePool::Allocate(bytes); }
  static void operator delete(void* p, size_t bytes) { RoutineFramePool::Release(p, bytes); }
};

using RoutineCoroutine = coro::coroutine_handle<RoutinePromise>;

// The part of NextFrame and WaitForSeconds that co_await uses: always suspends, leaving the
// wait in the promise.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

}  // namespace detail
}  // namespace lf
