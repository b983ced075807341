#pragma once
// StableList<Ptr, Place[, Allocator]>: pointers kept in the order they were added, where adding
// and removing are O(1) and the order never changes. Each item records its own position in the
// member `Place` (a pointer to a uint32_t member of the item, kNotListed while it is not in a
// list), so removing needs no search: the position becomes a hole (null). Holes are closed in one
// pass by Compact, which the owner calls where no walk is under way; CompactIfSparse does it
// only when holes make up a quarter of the list, so closing costs O(1) per removal over time
// (and only the items after the first hole move: cheap when the young ones go first).
//
// Walk it by index up to Size() and skip nulls: items added during a walk are reached by the
// same walk, removed ones are skipped, and nothing moves until the next Compact.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lf {

inline constexpr uint32_t kNotListed = UINT32_MAX;

template <class Ptr, auto Place, class Allocator = std::allocator<Ptr>>
class StableList {
 public:
  // Positions, holes included.
  size_t Size() const { return items_.size(); }
  // Items, holes excluded.
  size_t Count() const { return items_.size() - holes_; }
  bool Empty() const { return Count() == 0; }
  bool HasHoles() const { return holes_ > 0; }
  // Null for a hole.
  const Ptr& operator[](size_t i) const { return items_[i]; }
  // The positions, holes included (dense right after Compact).
  const std::vector<Ptr, Allocator>& Positions() const { return items_; }

  template <class Item>
  static bool Contains(const Item& item) {
    return item.*Place != kNotListed;
  }

  void Add(Ptr item) {
    assert(item && (*item).*Place == kNotListed && "StableList::Add: the item is already in a list");
    (*item).*Place = static_cast<uint32_t>(items_.size());
    items_.push_back(std::move(item));
  }

  // Takes the item out, leaving a hole; returns what the list held (the owner, for owning
  // pointers).
  template <class Item>
  Ptr Remove(Item& item) {
    uint32_t at = item.*Place;
    assert(at < items_.size() && &*items_[at] == &item && "StableList::Remove: the item is not in this list");
    Ptr taken = std::move(items_[at]);
    items_[at] = nullptr;
    item.*Place = kNotListed;
    ++holes_;
    firstHole_ = std::min<size_t>(firstHole_, at);
    return taken;
  }

  void Compact() {
    if (holes_ == 0) return;
    // Items before the first hole stay where they are; only the tail moves.
    size_t out = firstHole_;
    for (size_t i = firstHole_; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      (*items_[i]).*Place = static_cast<uint32_t>(out);
      items_[out++] = std::move(items_[i]);
    }
    items_.resize(out);
    holes_ = 0;
    firstHole_ = SIZE_MAX;
  }

  void CompactIfSparse() {
    if (holes_ * 4 >= items_.size() && holes_ > 0) Compact();
  }

  void Reserve(size_t n) { items_.reserve(n); }

  // Forgets every item (their positions are reset).
  void Clear() {
    for (Ptr& item : items_)
      if (item) (*item).*Place = kNotListed;
    items_.clear();
    holes_ = 0;
    firstHole_ = SIZE_MAX;
  }

 private:
  std::vector<Ptr, Allocator> items_;
  size_t holes_ = 0;
  size_t firstHole_ = SIZE_MAX;
};

}  // namespace lf
