#include "game/core/EventManager.h"

#include <algorithm>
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

Connection AddAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= HandlerTable::capacity) GrowTable(cls);
  List& list = HandlerTable::lists[cls];
  if (list.Contains([&](const Adapter& a) { return a.SameHandler(adapter); })) return Connection();
  return list.Add(adapter);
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

Connection EventManager::AddObserver(Observer& observer) {
  if (!s_observers) s_observers = new MulticastList<Observer*>;
  return s_observers->Add(&observer);
}

size_t EventManager::ObserverCount() { return s_observers ? s_observers->Count() : 0; }

void EventManager::ClearObservers() {
  if (s_observers) s_observers->Clear();
}

}  // namespace lf
