#pragma once
// EventSubscriptions: a component's bus subscriptions, recorded as they are made so that all
// of them go at once at teardown, and none can be forgotten. The bus outlives every scene
// reload; a handler left behind would be called on a destroyed receiver after the next one.
//
//   EventSubscriptions _subscriptions;                                   // a member
//   _subscriptions.Add<GameOverEvent, &GameManager::OnGameOver>(this);   // in Awake
//   _subscriptions.RemoveAll();                                          // in OnDestroy
//
// The destructor removes whatever is left, so a component that forgets RemoveAll is still
// unsubscribed when it is freed (at the end of the frame it was destroyed in). A copy (a
// component cloned from a template) starts empty: the records name the original receiver.
#include <cstddef>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/EventManagerDetail.h"

namespace lf {

class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) {}
  EventSubscriptions& operator=(const EventSubscriptions&) { return *this; }
  ~EventSubscriptions() { RemoveAll(); }

  // As EventManager::AddListener, recorded.
  template <EventClass T, auto Member, class R>
  void Add(R* receiver) {
    Record(T::StaticClassId(), event_detail::MakeFixedAdapter<T, Member>(receiver));
  }
  template <EventClass T, class R, class C, class E>
  void Add(R* receiver, void (C::*member)(E&)) {
    Record(T::StaticClassId(), event_detail::MakeAdapter<T>(receiver, member));
  }

  // Removes every subscription made through this member; it can be used again after.
  void RemoveAll();
  size_t Count() const { return records_.size(); }

 private:
  struct Subscription {
    EventClassId cls;
    event_detail::Adapter adapter;
  };
  void Record(EventClassId cls, const event_detail::Adapter& adapter);

  std::vector<Subscription> records_;
};

}  // namespace lf
