#pragma once
// BulletAllocationsCounted: Bullet allocates through hooks of its own (malloc by default), past
// operator new; while one of these lives, Bullet's allocations are counted by AllocationCounter
// too. Blocks from either allocator are freed alike.
#include <LinearMath/btAlignedAllocator.h>

#include "support/AllocationCounter.h"

namespace lf::test {

class BulletAllocationsCounted {
 public:
  BulletAllocationsCounted() { btAlignedAllocSetCustom(AllocationCounter::CountedMalloc, AllocationCounter::Free); }
  ~BulletAllocationsCounted() { btAlignedAllocSetCustom(nullptr, nullptr); }
  BulletAllocationsCounted(const BulletAllocationsCounted&) = delete;
  BulletAllocationsCounted& operator=(const BulletAllocationsCounted&) = delete;
};

}  // namespace lf::test
