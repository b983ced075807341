#pragma once
// MulticastList<Entry>: the list behind every multicast call (a notification, a button's
// click, the bus's handlers of one event class). Add hands back the Connection that owns the
// entry: the entry stays until that connection is dropped or disconnected, or the list is
// cleared or destroyed. A raise calls its entries in the order they were added. While raises
// are under way (one entry may raise again, or change the list):
//   - an entry added is called by none of them; it joins the list once they have all ended;
//   - an entry removed is not called any more, by them either;
//   - the list may be destroyed: they call nothing more.
// A connection may outlive its list: it then removes nothing. A raise allocates nothing and
// copies no entry: the entries live in storage shared by the list, the raises walking it and
// the connections naming it, which is tidied once no raise is under way. A copy starts
// empty, because entries belong to whoever added them, not to a copy of the list's owner (a
// component cloned from a template). For the main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Connection.h"
#include "engine/scene/SceneHeap.h"

namespace lf {

template <class Entry>
class MulticastList {
 public:
  MulticastList() = default;
  MulticastList(const MulticastList&) {}
  MulticastList& operator=(const MulticastList&) { return *this; }
  MulticastList(MulticastList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  MulticastList& operator=(MulticastList&& other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~MulticastList() {
    if (block_) Abandon(block_);
  }

  [[nodiscard]] Connection Add(Entry entry) {
    if (!block_) block_ = new Block;
    const uint32_t id = block_->nextId++;
    if (Raising()) {
      block_->added.push_back({std::move(entry), id});
      block_->untidy = true;
    } else {
      block_->slots.push_back({std::move(entry), id});
    }
    ++block_->links;
    return Connection(block_, &Drop, id);
  }

  // Removes every entry; their connections then remove nothing.
  void Clear() {
    if (!block_) return;
    if (Raising()) {
      MarkAllRemoved(*block_);
    } else {
      Abandon(std::exchange(block_, nullptr));
    }
  }

  template <class Match>
  bool Contains(Match&& match) const {
    if (!block_) return false;
    auto live = [&](const Slot& s) { return !s.removed && match(s.entry); };
    auto pending = [&](const Slot& s) { return match(s.entry); };
    return std::any_of(block_->slots.begin(), block_->slots.end(), live) ||
           std::any_of(block_->added.begin(), block_->added.end(), pending);
  }
  size_t Count() const { return block_ ? block_->slots.size() - block_->removed + block_->added.size() : 0; }
  bool Empty() const { return Count() == 0; }

  // Calls `call(entry)` for each entry, as above. An exception from `call` leaves Raise and
  // skips the entries after it. Touches nothing of the list object once it has begun, so an
  // entry may destroy the list.
  template <class Call>
  void Raise(Call&& call) const {
    Block* block = block_;
    if (!block) return;
    Hold hold(block);
    for (const Slot *s = block->slots.data(), *end = s + block->slots.size(); s != end; ++s)
      if (!s->removed) call(s->entry);
  }

 private:
  struct Slot {
    Entry entry;
    uint32_t id;  // rising in the order added, so both vectors stay sorted by it
    bool removed = false;
  };

  // On the SceneHeap, as the lists of the buttons and components that own most of them are.
  struct Block {
    static void* operator new(size_t size) { return SceneHeap::Allocate(size); }
    static void operator delete(void* block, size_t size) { SceneHeap::Free(block, size); }
    uint32_t refs = 1;     // the list's own, and one per raise walking the slots
    uint32_t links = 0;    // connections not yet dropped
    uint32_t nextId = 1;
    bool owned = true;     // false once the list has let go of it
    bool untidy = false;   // slots marked removed, or entries added, during a raise
    size_t removed = 0;    // slots marked removed
    // Neither grows nor shrinks while a raise walks it, so the entry being called stays put.
    std::vector<Slot, SceneAllocator<Slot>> slots;
    std::vector<Slot, SceneAllocator<Slot>> added;  // during raises; appended to the slots after them
  };

  class Hold {
   public:
    explicit Hold(Block* block) : block_(block) { ++block_->refs; }
    ~Hold() {
      if (block_->refs == 1) [[unlikely]] {
        Release(block_);
      } else {
        --block_->refs;
        if (block_->untidy) [[unlikely]] TidyIfIdle(*block_);
      }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Block* block_;
  };

  bool Raising() const { return block_->refs > 1; }

  // The list lets go of its storage; raises under way and connections may still hold it.
  static void Abandon(Block* block) {
    block->owned = false;
    MarkAllRemoved(*block);
    Release(block);
  }

  static void Release(Block* block) {
    if (--block->refs > 0) return;
    if (block->links == 0) {
      delete block;
    } else {
      block->slots.clear();  // the entries go now; the storage waits for the connections
      block->removed = 0;
    }
  }

  static void Drop(void* target, uint32_t id) {
    Block* block = static_cast<Block*>(target);
    if (block->owned) RemoveEntry(*block, id);
    if (--block->links == 0 && block->refs == 0) delete block;
  }

  static void MarkAllRemoved(Block& block) {
    for (Slot& s : block.slots) s.removed = true;
    block.removed = block.slots.size();
    block.added.clear();
    block.untidy = true;
  }

  static auto Find(std::vector<Slot, SceneAllocator<Slot>>& slots, uint32_t id) {
    auto it = std::lower_bound(slots.begin(), slots.end(), id, [](const Slot& s, uint32_t i) { return s.id < i; });
    return it != slots.end() && it->id == id ? it : slots.end();
  }

  static void RemoveEntry(Block& block, uint32_t id) {
    if (auto it = Find(block.added, id); it != block.added.end()) {
      block.added.erase(it);
      return;
    }
    auto it = Find(block.slots, id);
    if (it == block.slots.end() || it->removed) return;
    if (block.refs > 1) {
      it->removed = true;
      ++block.removed;
      block.untidy = true;
    } else {
      block.slots.erase(it);
    }
  }

  // Out of line: runs only after a raise during which the list changed. Tidies once the list
  // alone holds the storage, that is when the last raise under way ends.
  [[gnu::noinline]] static void TidyIfIdle(Block& block) {
    if (block.refs != 1 || !block.owned) return;
    std::erase_if(block.slots, [](const Slot& s) { return s.removed; });
    block.removed = 0;
    for (Slot& s : block.added) block.slots.push_back(std::move(s));
    block.added.clear();
    block.untidy = false;
  }

  Block* block_ = nullptr;
};

}  // namespace lf
