#include "game/core/EventManager.h"

#include <algorithm>
#include <utility>

namespace lf {

void EventManager::GrowTable(EventClassId cls) {
  // Grows by doubling; class numbers are dense, so this stays about as long as the number of
  // event classes in the program. A broadcast under way holds its own list's storage, not the
  // table, so the lists may move.
  size_t capacity = std::max<size_t>(64, s_listCapacity);
  while (capacity <= cls) capacity *= 2;
  auto* grown = new MulticastList<Adapter>[capacity];
  std::move(s_lists, s_lists + s_listCapacity, grown);
  delete[] s_lists;
  s_lists = grown;
  s_listCapacity = capacity;
}

void EventManager::AddAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= s_listCapacity) GrowTable(cls);
  MulticastList<Adapter>& list = s_lists[cls];
  if (list.Contains([&](const Adapter& a) { return a.SameHandler(adapter); })) return;
  list.Add(adapter);
}

void EventManager::RemoveAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= s_listCapacity) return;
  s_lists[cls].RemoveFirst([&](const Adapter& a) { return a.SameHandler(adapter); });
}

void EventManager::Clear() {
  for (size_t i = 0; i < s_listCapacity; ++i) s_lists[i].Clear();
}

size_t EventManager::ListenerCount(EventClassId cls) { return cls < s_listCapacity ? s_lists[cls].Count() : 0; }

size_t EventManager::SubscribedClassCount() {
  return static_cast<size_t>(
      std::count_if(s_lists, s_lists + s_listCapacity, [](const MulticastList<Adapter>& l) { return !l.Empty(); }));
}

void EventManager::SetObserver(Observer* observer) {
  assert((!observer || !s_observer || s_observer == observer) &&
         "EventManager::SetObserver: another observer is installed");
  s_observer = observer;
}

}  // namespace lf
