#pragma once
// EventManager: the process-wide bus through which components talk. A handler is a receiver
// object plus one of its member functions, subscribed for one exact event class; a broadcast
// calls, at once and in subscription order, every handler subscribed for the exact class of the
// event object (base classes are not consulted).
//
// A component subscribes through an EventSubscriptions member (EventSubscriptions.h), which
// records each subscription and removes them all at teardown, so none is left behind:
//
//   _subscriptions.Add<GameOverEvent, &GameManager::OnGameOver>(this);            // in Awake
//   _subscriptions.RemoveAll();                                                    // in OnDestroy
//   EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
//
// Other receivers add and remove their handlers by hand, and must remove them before they are
// destroyed (the bus never owns receivers):
//
//   EventManager::AddListener<GameOverEvent, &GameManager::OnGameOver>(this);     // on creation
//   EventManager::RemoveListener<GameOverEvent, &GameManager::OnGameOver>(this);  // on teardown
//
// The member may also be passed as an argument, AddListener<GameOverEvent>(this, &X::OnGameOver),
// for a member chosen at run time. Both forms make the same handler (either one removes what the
// other added); the template-argument form calls the member directly, the other through the
// stored member pointer, which costs a second indirect call per handler.
//
// A member may take a base of the class it is subscribed for, so one member can serve several
// classes: AddListener<BoosterSpeedCollectEvent, &X::OnBoosterCollect>(this) with
// OnBoosterCollect(BoosterEvent&). A subscription is identified by (event class, receiver,
// member): subscribing it again is a no-op and keeps its place, and the same receiver and member
// named again remove it. The receiver is the object the member is called on, whichever pointer
// type named it.
//
// A broadcast walks the list it found (a MulticastList): a subscription made by its handlers (or
// by broadcasts nested in them) waits until every broadcast of that class under way has ended;
// a handler removed is not called any more, by the broadcasts under way either. A handler's
// exception leaves Broadcast; the handlers after it are skipped for that broadcast.
//
// For the main thread only; it holds no locks. The machinery is in EventManagerDetail.h.
#include <cstddef>

#include "game/core/EventManagerDetail.h"
#include "game/core/GameEvent.h"

namespace lf {

class EventManager {
 public:
  EventManager() = delete;

  template <EventClass T, auto Member, class R>
  static void AddListener(R* receiver) {
    event_detail::AddAdapter(T::StaticClassId(), event_detail::MakeFixedAdapter<T, Member>(receiver));
  }
  template <EventClass T, auto Member, class R>
  static void RemoveListener(R* receiver) {
    event_detail::RemoveAdapter(T::StaticClassId(), event_detail::MakeFixedAdapter<T, Member>(receiver));
  }

  static void Broadcast(GameEvent& evt);

  // The member chosen at run time.
  template <EventClass T, class R, class C, class E>
  static void AddListener(R* receiver, void (C::*member)(E&)) {
    event_detail::AddAdapter(T::StaticClassId(), event_detail::MakeAdapter<T>(receiver, member));
  }
  template <EventClass T, class R, class C, class E>
  static void RemoveListener(R* receiver, void (C::*member)(E&)) {
    event_detail::RemoveAdapter(T::StaticClassId(), event_detail::MakeAdapter<T>(receiver, member));
  }

  // Drops every subscription; a broadcast under way calls no more handlers.
  static void Clear();

  // Handlers subscribed for exactly T; for tests and diagnostics.
  template <EventClass T>
  static size_t ListenerCount() {
    return ListenerCount(T::StaticClassId());
  }
  // Event classes that have at least one handler.
  static size_t SubscribedClassCount();

  // Sees every broadcast before its handlers run (the trace). At most one is installed.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnBroadcast(const GameEvent& evt) = 0;
  };
  // Null uninstalls. With none installed a broadcast only tests the pointer.
  static void SetObserver(Observer* observer);
  static Observer* GetObserver() { return s_observer; }

 private:
  static size_t ListenerCount(EventClassId cls);

  static inline Observer* s_observer = nullptr;
};

inline void EventManager::Broadcast(GameEvent& evt) {
  using event_detail::HandlerTable;
  if (s_observer) [[unlikely]]
    s_observer->OnBroadcast(evt);
  const EventClassId cls = evt.AssignedClassId();
  if (cls >= HandlerTable::capacity) return;
  HandlerTable::lists[cls].Raise([&evt](const event_detail::Adapter& a) { a.invoke(a, evt); });
}

}  // namespace lf
