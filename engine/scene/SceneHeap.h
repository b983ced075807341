#pragma once
// SceneHeap: where the scene's objects, components and their small lists take their memory.
// Spawning a road chunk or reloading the scene makes hundreds of them at once, mostly of the
// sizes that were just destroyed; the heap keeps each block it gets back on a list by size
// and hands it out again, so once a run has been played through, a spawn or a reload asks
// the system for nothing. A size with nothing kept takes a slab of blocks from operator new
// at once. Blocks up to kLargest bytes are kept; larger ones come from operator new and go
// back to it. Kept memory stays with the process, as Bullet's does (BulletHeap). The scene's
// thread only.
//
// Under AddressSanitizer a kept block is poisoned until it is handed out again, so a use
// after destruction is still reported.
#include <cstddef>
#include <cstdint>
#include <new>

namespace lf {

class SceneHeap {
 public:
  static constexpr size_t kLargest = 2048;

  // A block of at least `size` bytes, aligned for any scalar type.
  static void* Allocate(size_t size);
  // `size` is what was asked of Allocate.
  static void Free(void* block, size_t size);

  // Slabs taken from operator new so far; for tests and benchmarks.
  static uint64_t FreshSlabs();
};

// A standard allocator on the SceneHeap, for the lists of scene objects.
template <class T>
struct SceneAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t), "SceneAllocator: over-aligned types need their own allocator");
  using value_type = T;
  SceneAllocator() = default;
  template <class U>
  SceneAllocator(const SceneAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(SceneHeap::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { SceneHeap::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SceneAllocator<U>&) const {
    return true;
  }
};

}  // namespace lf
