#pragma once
// MulticastList<Entry>: the list behind every multicast call (a notification, a button's
// click, the bus's handlers of one event class). A raise calls its entries in the order they
// were added. While raises are under way (one entry may raise again, or change the list):
//   - an entry added is called by none of them; it joins the list once they have all ended;
//   - an entry removed is not called any more, by them either;
//   - the list may be destroyed: they call nothing more.
// A raise allocates nothing and copies no entry: the entries live in storage shared by the
// list and the raises walking it, which is tidied once no raise is under way. A copy starts
// empty, because entries belong to whoever added them, not to a copy of the list's owner (a
// component cloned from a template). For the main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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
    if (!block_) return;
    block_->owned = false;
    MarkAllRemoved(*block_);
    Release(block_);
  }

  void Add(Entry entry) {
    if (!block_) block_ = new Block;
    if (Raising()) {
      block_->added.push_back(std::move(entry));
      block_->untidy = true;
    } else {
      block_->slots.push_back({std::move(entry)});
    }
  }

  // Removes the first entry for which `match(entry)` holds; false when there is none.
  template <class Match>
  bool RemoveFirst(Match&& match) {
    return Remove(match, true) > 0;
  }
  // Removes every entry for which `match(entry)` holds; returns how many.
  template <class Match>
  size_t RemoveAll(Match&& match) {
    return Remove(match, false);
  }
  void Clear() {
    if (!block_) return;
    if (Raising()) {
      MarkAllRemoved(*block_);
    } else {
      Release(std::exchange(block_, nullptr));
    }
  }

  template <class Match>
  bool Contains(Match&& match) const {
    if (!block_) return false;
    auto live = [&](const Slot& s) { return !s.removed && match(s.entry); };
    return std::any_of(block_->slots.begin(), block_->slots.end(), live) ||
           std::any_of(block_->added.begin(), block_->added.end(), match);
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
    bool removed = false;
  };

  struct Block {
    uint32_t refs = 1;     // the list's own, and one per raise walking the slots
    bool owned = true;     // false once the list is gone
    bool untidy = false;   // slots marked removed, or entries added, during a raise
    size_t removed = 0;  // slots marked removed
    // Neither grows nor shrinks while a raise walks it, so the entry being called stays put.
    std::vector<Slot> slots;
    std::vector<Entry> added;  // during raises; appended to the slots after them
  };

  class Hold {
   public:
    explicit Hold(Block* block) : block_(block) { ++block_->refs; }
    ~Hold() {
      if (--block_->refs == 0) {
        delete block_;
      } else if (block_->untidy) [[unlikely]] {
        TidyIfIdle(*block_);
      }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Block* block_;
  };

  bool Raising() const { return block_->refs > 1; }

  static void Release(Block* block) {
    if (--block->refs == 0) delete block;
  }

  static void MarkAllRemoved(Block& block) {
    for (Slot& s : block.slots) s.removed = true;
    block.removed = block.slots.size();
    block.added.clear();
    block.untidy = true;
  }

  // Out of line: runs only after a raise during which the list changed. Tidies once the list
  // alone holds the storage, that is when the last raise under way ends.
  [[gnu::noinline]] static void TidyIfIdle(Block& block) {
    if (block.refs != 1 || !block.owned) return;
    std::erase_if(block.slots, [](const Slot& s) { return s.removed; });
    block.removed = 0;
    for (Entry& e : block.added) block.slots.push_back({std::move(e)});
    block.added.clear();
    block.untidy = false;
  }

  template <class Match>
  size_t Remove(Match& match, bool firstOnly) {
    if (!block_) return 0;
    size_t count = 0;
    const bool raising = Raising();
    for (auto it = block_->slots.begin(); it != block_->slots.end() && !(firstOnly && count);) {
      if (it->removed || !match(it->entry)) {
        ++it;
      } else if (raising) {
        it->removed = true;
        ++block_->removed;
        block_->untidy = true;
        ++count, ++it;
      } else {
        it = block_->slots.erase(it);
        ++count;
      }
    }
    for (auto it = block_->added.begin(); it != block_->added.end() && !(firstOnly && count);) {
      if (match(*it)) {
        it = block_->added.erase(it);
        ++count;
      } else {
        ++it;
      }
    }
    if (!raising && Count() == 0) Release(std::exchange(block_, nullptr));
    return count;
  }

  Block* block_ = nullptr;
};

}  // namespace lf
