#include "engine/scene/SceneHeap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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
uint64_t s_freshBlocks = 0;

size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
size_t ClassBytes(size_t c) { return (c + 1) * kStep; }

}  // namespace

void* SceneHeap::Allocate(size_t size) {
  if (size > kLargest) return ::operator new(size);
  size_t c = ClassOf(size);
  if (KeptBlock* block = s_kept[c]) {
    Unpoison(block, ClassBytes(c));
    s_kept[c] = block->next;
    return block;
  }
  ++s_freshBlocks;
  return ::operator new(ClassBytes(c));
}

void SceneHeap::Free(void* block, size_t size) {
  if (!block) return;
  if (size > kLargest) return ::operator delete(block);
  size_t c = ClassOf(size);
  auto* kept = static_cast<KeptBlock*>(block);
  kept->next = s_kept[c];
  s_kept[c] = kept;
  Poison(block, ClassBytes(c));
}

uint64_t SceneHeap::FreshBlocks() { return s_freshBlocks; }

}  // namespace lf
