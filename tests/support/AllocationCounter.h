#pragma once
// AllocationCounter: counts the heap allocations a stretch of a test makes, to show that a path
// meant to run without allocating does so. Counting needs the global operator new of the test
// program replaced: link the `lanefire_test_allocation_counter` library, which does that, into
// the tests that use this (and only those).
//
//   AllocationCounter allocations;
//   for (int i = 0; i < 10; ++i) EventManager::Broadcast(ping);
//   EXPECT_EQ(allocations.Count(), 0u);
#include <cstddef>

namespace lf::test {

class AllocationCounter {
 public:
  AllocationCounter();  // counts from here on
  // Allocations made since construction, by any code of the program.
  size_t Count() const;

  // A counting malloc and its free, for libraries that allocate through hooks of their own
  // rather than operator new (Bullet: btAlignedAllocSetCustom).
  static void* CountedMalloc(size_t size);
  static void Free(void* p);

 private:
  size_t start_;
};

template <class F>
size_t AllocationsDuring(F&& f) {
  AllocationCounter counter;
  f();
  return counter.Count();
}

}  // namespace lf::test
