#include "CountedNew.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;
}  // namespace

// Kept out of the benchmark's own file so that no call of these is inlined next to a call of
// the standard ones.
void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace lf::bench {

size_t HeapAllocations() { return g_allocations; }

}  // namespace lf::bench
