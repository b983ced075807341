/*
 * Replaces the program's global new and delete with versions built on malloc and free that add to
 * one shared tally. A counter notes the tally when it is built and later reports the difference,
 * so several can overlap without disturbing each other. Allocations on other threads are counted
 * as well.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant initialization sets this before any dynamic initializer runs, so allocations made ahead
// of main find it ready. Relaxed order is enough, because the number guards no other data.
std::atomic<size_t> g_allocations{0};

void* Allocate(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so an empty request takes one
  // byte.
  return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // Rounds up to the next multiple: size 20 with alignment 16 gives 35 / 16 * 16 = 32, and size 0
  // gives 16.
  const auto a = static_cast<size_t>(align);
  // aligned_alloc wants a size that is a whole, non-zero multiple of the alignment.
  return std::aligned_alloc(a, size ? (size + a - 1) / a * a : a);
}

void* AllocateAlignedOrThrow(size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every form of the global operators, so no allocation of the program slips past the count.
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
// The nothrow forms skip the throwing wrappers and hand back null on failure.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(size, a); }
// Memory from malloc and from aligned_alloc is both released by free, so the deletes can ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace lf::test {

AllocationCounter::AllocationCounter() : start_(g_allocations.load(std::memory_order_relaxed)) {}

// Frees do not lower the tally, so this is the number of allocations made, not of blocks still
// held.
size_t AllocationCounter::Count() const { return g_allocations.load(std::memory_order_relaxed) - start_; }

// Returns null on failure instead of throwing, as callers of a malloc hook expect.
void* AllocationCounter::CountedMalloc(size_t size) { return Allocate(size); }

void AllocationCounter::Free(void* p) { std::free(p); }

}  // namespace lf::test
