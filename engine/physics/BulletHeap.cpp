#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <bit>
#include <cstdlib>

namespace lf {

namespace {

// Size classes of 16 bytes times a power of two, up to 512 KiB; larger blocks are not kept.
constexpr size_t kSmallest = 16;
constexpr int kClasses = 16;

struct KeptBlock {
  KeptBlock* next;
};

KeptBlock* s_kept[kClasses] = {};
uint64_t s_systemAllocations = 0;

// The class whose blocks hold `size` bytes, or kClasses when none does.
int ClassHolding(size_t size) {
  if (size <= kSmallest) return 0;
  int c = std::bit_width((size - 1) / kSmallest);
  return c < kClasses ? c : kClasses;
}

// The largest class a block of `usable` bytes can serve, or -1.
int ClassServedBy(size_t usable) {
  if (usable < kSmallest) return -1;
  int c = std::bit_width(usable / kSmallest) - 1;
  return c < kClasses ? c : -1;
}

void* BulletAllocate(size_t size) { return BulletHeap::Allocate(size); }
void BulletFree(void* block) { BulletHeap::Free(block); }

}  // namespace

void BulletHeap::Install() { btAlignedAllocSetCustom(&BulletAllocate, &BulletFree); }

void* BulletHeap::Allocate(size_t size) {
  int c = ClassHolding(size);
  if (c < kClasses && s_kept[c]) {
    KeptBlock* block = s_kept[c];
    s_kept[c] = block->next;
    return block;
  }
  ++s_systemAllocations;
  return std::malloc(c < kClasses ? kSmallest << c : size);
}

void BulletHeap::Free(void* block) {
  if (!block) return;
  int c = ClassServedBy(malloc_usable_size(block));
  if (c < 0) {
    std::free(block);
    return;
  }
  auto* kept = static_cast<KeptBlock*>(block);
  kept->next = s_kept[c];
  s_kept[c] = kept;
}

uint64_t BulletHeap::SystemAllocations() { return s_systemAllocations; }

}  // namespace lf
