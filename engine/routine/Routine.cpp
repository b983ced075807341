/*
 * Recycles coroutine frames through per-size free lists and ties a coroutine's life to the Routine
 * holding it. The promise's operator new and delete lead here, so destroying a handle puts its
 * frame back on a list. The lists are shared and unlocked, so frames must not be made or freed on
 * two threads at once.
 */
#include "engine/routine/Routine.h"

#include <array>
#include <cstdlib>
#include <new>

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

// Rounds up to a class index: 64 bytes gives 0, 65 gives 1, 4096 gives 63, and 4097 gives 64,
// which is past the last list.
size_t ClassOf(size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* detail::RoutineFramePool::Allocate(size_t bytes) {
  Pool& pool = ThePool();
  ++pool.outstanding;
  size_t cls = ClassOf(bytes);
  if (cls >= kClassCount) return ::operator new(bytes);
  if (FreeFrame* f = pool.free[cls]) {
    pool.free[cls] = f->next;
    return f;
  }
  // Takes the full class size, not `bytes`, because the block may later serve a larger request of
  // the same class.
  return ::operator new((cls + 1) * kClassBytes);
}

void detail::RoutineFramePool::Release(void* frame, size_t bytes) {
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

size_t detail::RoutineFramePool::Outstanding() { return ThePool().outstanding; }

Routine detail::RoutinePromise::get_return_object() { return Routine(RoutineCoroutine::from_promise(*this)); }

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

}  // namespace lf
