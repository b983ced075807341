#include "game/core/EventManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace lf {
namespace event_detail {
namespace {

using List = MulticastList<Adapter>;

void GrowTable(EventClassId cls) {
  // Grows by doubling; class numbers are dense, so this stays about as long as the number of
  // event classes in the program. A broadcast under way holds its own list's storage, not the
  // table, so the lists may move.
  size_t capacity = std::max<size_t>(64, HandlerTable::capacity);
  while (capacity <= cls) capacity *= 2;
  auto* grown = new List[capacity];
  std::move(HandlerTable::lists, HandlerTable::lists + HandlerTable::capacity, grown);
  delete[] HandlerTable::lists;
  HandlerTable::lists = grown;
  HandlerTable::capacity = capacity;
}

}  // namespace

void AddAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= HandlerTable::capacity) GrowTable(cls);
  List& list = HandlerTable::lists[cls];
  if (list.Contains([&](const Adapter& a) { return a.SameHandler(adapter); })) return;
  list.Add(adapter);
}

void RemoveAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= HandlerTable::capacity) return;
  HandlerTable::lists[cls].RemoveFirst([&](const Adapter& a) { return a.SameHandler(adapter); });
}

}  // namespace event_detail

using event_detail::HandlerTable;

void EventManager::Clear() {
  for (size_t i = 0; i < HandlerTable::capacity; ++i) HandlerTable::lists[i].Clear();
}

size_t EventManager::ListenerCount(EventClassId cls) {
  return cls < HandlerTable::capacity ? HandlerTable::lists[cls].Count() : 0;
}

size_t EventManager::SubscribedClassCount() {
  auto* end = HandlerTable::lists + HandlerTable::capacity;
  return static_cast<size_t>(
      std::count_if(HandlerTable::lists, end, [](const MulticastList<event_detail::Adapter>& l) { return !l.Empty(); }));
}

void EventManager::SetObserver(Observer* observer) {
  assert((!observer || !s_observer || s_observer == observer) &&
         "EventManager::SetObserver: another observer is installed");
  s_observer = observer;
}

}  // namespace lf
