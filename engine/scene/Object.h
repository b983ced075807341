#pragma once
// Identity for scene objects and components: a slot index with a generation, so a reference
// to something destroyed reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/scene/SceneHeap.h"

namespace lf {

struct ObjectId {
  uint32_t index = 0;  // 0 is "nothing"
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

// Base of GameObject and Component. Constructing takes a fresh slot; destroying frees it and
// bumps its generation. Copying gives the copy a new identity (used by Instantiate).
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId Id() const { return id_; }

  // Objects and components live on the SceneHeap, so that a spawn reuses the memory of what
  // was destroyed before it.
  static void* operator new(size_t size) { return SceneHeap::Allocate(size); }
  static void operator delete(void* block, size_t size) { SceneHeap::Free(block, size); }
  static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, size_t, std::align_val_t align) { ::operator delete(block, align); }

  // The live object in that slot, or null when it has been destroyed since.
  static Object* Find(ObjectId id);
  // Number of live objects; for tests.
  static uint32_t LiveCount();
  // Objects constructed since the process started (a frame that made none spawned nothing);
  // for tests and benchmarks.
  static uint64_t CreatedCount();

 private:
  ObjectId id_;
};

}  // namespace lf
