#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;

void* CountedAlloc(size_t size) {
  ++g_allocations;
  return std::malloc(size);
}
void PlainFree(void* p) { std::free(p); }
}  // namespace

// Replacing the global operators counts the standard library's and our allocations; Bullet's
// default allocator is malloc, so switching it to a counting malloc is safe at any time.
void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace lf::test {

AllocationCounter::AllocationCounter() : start_(g_allocations) { btAlignedAllocSetCustom(CountedAlloc, PlainFree); }

AllocationCounter::~AllocationCounter() { btAlignedAllocSetCustom(nullptr, nullptr); }

size_t AllocationCounter::Count() const { return g_allocations - start_; }

}  // namespace lf::test
