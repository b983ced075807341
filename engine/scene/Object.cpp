/*
 * Gives every Object an id into a process-wide table of slots. Both constructors take a slot
 * through Acquire, the destructor empties it and raises its generation, and Find returns a pointer
 * only while slot and id agree on the generation. Freed slots are reused, so the generation is
 * what tells an old id from a new one.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace lf {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Process-wide slot table. Slot 0 stays empty so that a zero id means "nothing".
struct SlotTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<uint32_t> freeSlots;
  uint32_t live = 0;
  uint64_t created = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

ObjectId Acquire(Object* object) {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = object;
  ++t.live;
  ++t.created;
  return ObjectId{index, t.slots[index].generation};
}

}  // namespace

Object::Object() : id_(Acquire(this)) {}

Object::Object(const Object&) : id_(Acquire(this)) {}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[id_.index];
  s.object = nullptr;
  // An id {3, 1} stops matching once slot 3 moves to generation 2, even after Acquire hands the
  // slot out again.
  ++s.generation;
  t.freeSlots.push_back(id_.index);
  --t.live;
}

Object* Object::Find(ObjectId id) {
  const SlotTable& t = Table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() { return Table().live; }
uint64_t Object::CreatedCount() { return Table().created; }

}  // namespace lf
