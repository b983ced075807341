#include "engine/scene/SceneHeap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstddef>
#include <new>

namespace lf {
namespace {

#if defined(__SANITIZE_ADDRESS__)
void Poison(void* block, size_t bytes) { ASAN_POISON_MEMORY_REGION(block, bytes); }
void Unpoison(void* block, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(block, bytes); }
#else
void Poison(void*, size_t) {}
void Unpoison(void*, size_t) {}
#endif

// Classes of 16 bytes each: 16, 32, ... kLargest.
constexpr size_t kStep = 16;
constexpr size_t kClasses = SceneHeap::kLargest / kStep;

struct KeptBlock {
  KeptBlock* next;
};

KeptBlock* s_kept[kClasses] = {};
uint64_t s_freshSlabs = 0;

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
size_t ClassBytes(size_t c) { return (c + 1) * kStep; }

// A class with nothing kept takes a slab of blocks at once, so the first spawn of a large
// template costs a few heap calls rather than one per object.
constexpr size_t kSlabBytes = 16 * 1024;

void Keep(size_t c, void* block) {
  auto* kept = static_cast<KeptBlock*>(block);
  kept->next = s_kept[c];
  s_kept[c] = kept;
  Poison(block, ClassBytes(c));
}

// Each slab starts with a link to the one taken before it, so that every slab stays in reach
// of a plain pointer (a leak checker does not read the kept blocks, which are poisoned).
struct SlabHeader {
  SlabHeader* taken_before;
};
static_assert(sizeof(SlabHeader) <= kStep);
SlabHeader* s_lastSlab = nullptr;

void* TakeFresh(size_t c) {
  const size_t bytes = ClassBytes(c);
  const size_t count = std::max<size_t>(kSlabBytes / bytes, 1);
  auto* slab = static_cast<std::byte*>(::operator new(kStep + bytes * count));
  s_lastSlab = new (slab) SlabHeader{s_lastSlab};
  ++s_freshSlabs;
  std::byte* blocks = slab + kStep;
  // The slab's later blocks are kept, the first handed out.
  for (size_t i = count; i-- > 1;) Keep(c, blocks + i * bytes);
  return blocks;
}

}  // namespace

void* SceneHeap::Allocate(size_t size) {
  if (size > kLargest) return ::operator new(size);
  size_t c = ClassOf(size);
  if (KeptBlock* block = s_kept[c]) {
    Unpoison(block, ClassBytes(c));
    s_kept[c] = block->next;
    return block;
  }
  return TakeFresh(c);
}

void SceneHeap::Free(void* block, size_t size) {
  if (!block) return;
  if (size > kLargest) return ::operator delete(block);
  Keep(ClassOf(size), block);
}

uint64_t SceneHeap::FreshSlabs() { return s_freshSlabs; }

}  // namespace lf
