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
  HandlerTable& table = HandlerTable::Current();
  size_t capacity = std::max<size_t>(64, table.capacity);
  while (capacity <= cls) capacity *= 2;
  auto grown = std::make_unique<List[]>(capacity);
  std::move(table.lists.get(), table.lists.get() + table.capacity, grown.get());
  table.lists = std::move(grown);
  table.capacity = capacity;
}

}  // namespace

Connection AddAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= HandlerTable::Current().capacity) GrowTable(cls);
  List& list = HandlerTable::Current().lists[cls];
  if (list.Contains([&](const Adapter& a) { return a.SameHandler(adapter); })) return Connection();
  return list.Add(adapter);
}

}  // namespace event_detail

using event_detail::HandlerTable;

void EventManager::Clear() {
  if (!HandlerTable::Find()) return;
  HandlerTable& table = HandlerTable::Current();
  for (size_t i = 0; i < table.capacity; ++i) table.lists[i].Clear();
}

size_t EventManager::ListenerCount(EventClassId cls) {
  const HandlerTable* table = HandlerTable::Find();
  return table && cls < table->capacity ? table->lists[cls].Count() : 0;
}

size_t EventManager::SubscribedClassCount() {
  const HandlerTable* table = HandlerTable::Find();
  if (!table) return 0;
  return static_cast<size_t>(std::count_if(table->lists.get(), table->lists.get() + table->capacity,
                                           [](const MulticastList<event_detail::Adapter>& l) { return !l.Empty(); }));
}

Connection EventManager::AddObserver(Observer& observer) {
  HandlerTable& table = HandlerTable::Current();
  table.observed = true;
  return table.observers.Add(&observer);
}

size_t EventManager::ObserverCount() {
  const HandlerTable* table = HandlerTable::Find();
  return table ? table->observers.Count() : 0;
}

void EventManager::ClearObservers() {
  if (HandlerTable::Find()) HandlerTable::Current().observers.Clear();
}

}  // namespace lf
