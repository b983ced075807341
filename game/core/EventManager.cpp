#include "game/core/EventManager.h"

#include <algorithm>

namespace lf {

void EventManager::Release(HandlerList* list) {
  if (--list->refs == 0) Destroy(list);
}

void EventManager::Destroy(HandlerList* list) { delete list; }

EventManager::HandlerList* EventManager::WritableList(EventClassId cls, bool create) {
  if (cls >= s_listCapacity) {
    if (!create) return nullptr;
    // Grows by doubling; class numbers are dense, so this stays about as long as the number of
    // event classes in the program.
    size_t capacity = std::max<size_t>(64, s_listCapacity);
    while (capacity <= cls) capacity *= 2;
    auto** grown = new HandlerList*[capacity]();
    std::copy(s_lists, s_lists + s_listCapacity, grown);
    delete[] s_lists;
    s_lists = grown;
    s_listCapacity = capacity;
  }
  HandlerList*& slot = s_lists[cls];
  if (!slot) {
    if (create) slot = new HandlerList;
    return slot;
  }
  if (slot->refs > 1) {
    // A broadcast is walking this list: it keeps the old one, later broadcasts get the copy.
    auto* copy = new HandlerList{1, slot->adapters};
    Release(slot);
    slot = copy;
  }
  return slot;
}

void EventManager::AddAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls < s_listCapacity && s_lists[cls]) {
    const auto& adapters = s_lists[cls]->adapters;
    auto same = [&](const Adapter& a) { return a.SameHandler(adapter); };
    if (std::any_of(adapters.begin(), adapters.end(), same)) return;
  }
  WritableList(cls, true)->adapters.push_back(adapter);
}

void EventManager::RemoveAdapter(EventClassId cls, const Adapter& adapter) {
  if (cls >= s_listCapacity || !s_lists[cls]) return;
  auto same = [&](const Adapter& a) { return a.SameHandler(adapter); };
  {
    const auto& adapters = s_lists[cls]->adapters;
    if (std::none_of(adapters.begin(), adapters.end(), same)) return;
  }
  HandlerList* list = WritableList(cls, false);
  auto& adapters = list->adapters;
  adapters.erase(std::find_if(adapters.begin(), adapters.end(), same));
  if (adapters.empty()) {
    // A class keeps an entry only while it has handlers.
    Release(list);
    s_lists[cls] = nullptr;
  }
}

void EventManager::Clear() {
  for (size_t i = 0; i < s_listCapacity; ++i) {
    if (s_lists[i]) Release(s_lists[i]);
    s_lists[i] = nullptr;
  }
}

size_t EventManager::ListenerCount(EventClassId cls) {
  return cls < s_listCapacity && s_lists[cls] ? s_lists[cls]->adapters.size() : 0;
}

size_t EventManager::SubscribedClassCount() {
  return static_cast<size_t>(std::count_if(s_lists, s_lists + s_listCapacity, [](HandlerList* l) { return l; }));
}

void EventManager::SetObserver(Observer* observer) {
  assert((!observer || !s_observer || s_observer == observer) &&
         "EventManager::SetObserver: another observer is installed");
  s_observer = observer;
}

}  // namespace lf
