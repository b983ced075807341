#pragma once
// BulletHeap: where Bullet's memory comes from. Bullet makes and drops small blocks whenever
// two bodies begin or stop touching (the state of each contact pair); the heap keeps every
// block Bullet frees on a list by size and hands it out again, so once the busiest moment has
// been seen a physics step asks the system for nothing. Blocks are plain malloc blocks: one
// freed elsewhere, or one from elsewhere freed here, is fine. Single-threaded, like Bullet here.
//
// The world installs it when it is made; memory on the lists stays with the process.
#include <cstddef>
#include <cstdint>

namespace lf {

class BulletHeap {
 public:
  // Makes Bullet allocate through Allocate and Free (from now on).
  static void Install();

  static void* Allocate(size_t size);
  static void Free(void* block);

  // Blocks taken from the system so far (the requests no kept block could serve).
  static uint64_t SystemAllocations();
};

}  // namespace lf
