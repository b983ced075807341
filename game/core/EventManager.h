#pragma once
// EventManager: the bus through which components talk, a service of the current runtime. A handler is a receiver
// object plus one of its member functions, subscribed for one exact event class; a broadcast
// calls, at once and in subscription order, every handler subscribed for the exact class of the
// event object (base classes are not consulted).
//
// A subscription is a Connection (engine/scene/Connection.h): the handler stays until its
// holder drops it. A component hands it to Own, and its teardown drops it, so none is left
// behind; anything else keeps it in a member that goes before the receiver does:
//
//   Own(EventManager::AddListener<GameOverEvent, &GameManager::OnGameOver>(this));  // in Awake
//   EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
//
// The member may also be passed as an argument, AddListener<GameOverEvent>(this, &X::OnGameOver),
// for a member chosen at run time. Both forms make the same handler; the template-argument form
// calls the member directly, the other through the stored member pointer, which costs a second
// indirect call per handler.
//
// A member may take a base of the class it is subscribed for, so one member can serve several
// classes: AddListener<BoosterSpeedCollectEvent, &X::OnBoosterCollect>(this) with
// OnBoosterCollect(BoosterEvent&). A subscription is identified by (event class, receiver,
// member): subscribing it again is a no-op that keeps its place and hands back an empty
// connection, so the first connection alone holds it. The receiver is the object the member is
// called on, whichever pointer type named it.
//
// A broadcast walks the list it found (a MulticastList): a subscription made by its handlers (or
// by broadcasts nested in them) waits until every broadcast of that class under way has ended;
// a handler disconnected is not called any more, by the broadcasts under way either. A handler's
// exception leaves Broadcast; the handlers after it are skipped for that broadcast.
//
// For the main thread only; it holds no locks. The machinery is in EventManagerDetail.h.
#include <cstddef>

#include "engine/scene/Connection.h"
#include "engine/scene/MulticastList.h"
#include "game/core/EventManagerDetail.h"
#include "game/core/GameEvent.h"

namespace lf {

class EventManager {
 public:
  EventManager() = delete;

  template <EventClass T, auto Member, class R>
  [[nodiscard]] static Connection AddListener(R* receiver) {
    return event_detail::AddAdapter(T::StaticClassId(), event_detail::MakeFixedAdapter<T, Member>(receiver));
  }

  static void Broadcast(GameEvent& evt);

  // The member chosen at run time.
  template <EventClass T, class R, class C, class E>
  [[nodiscard]] static Connection AddListener(R* receiver, void (C::*member)(E&)) {
    return event_detail::AddAdapter(T::StaticClassId(), event_detail::MakeAdapter<T>(receiver, member));
  }

  // Drops every subscription (their connections then remove nothing); a broadcast under way
  // calls no more handlers.
  static void Clear();

  // Handlers subscribed for exactly T; for tests and diagnostics.
  template <EventClass T>
  static size_t ListenerCount() {
    return ListenerCount(T::StaticClassId());
  }
  // Event classes that have at least one handler.
  static size_t SubscribedClassCount();

  // Sees every broadcast before its handlers run (the trace, the run report). Observers are
  // called in the order they were added, each while its connection is held; one added by an
  // observer sees the next broadcast. Until the first is added a broadcast only looks one up.
  using Observer = event_detail::Observer;
  [[nodiscard]] static Connection AddObserver(Observer& observer);
  static size_t ObserverCount();
  // Drops every observer.
  static void ClearObservers();

 private:
  static size_t ListenerCount(EventClassId cls);

};

inline void EventManager::Broadcast(GameEvent& evt) {
  using event_detail::HandlerTable;
  const HandlerTable* table = HandlerTable::Find();
  if (!table) return;
  if (table->observed) [[unlikely]]
    table->observers.Raise([&evt](Observer* o) { o->OnBroadcast(evt); });
  const EventClassId cls = evt.AssignedClassId();
  if (cls >= table->capacity) return;
  table->lists[cls].Raise([&evt](const event_detail::Adapter& a) { a.invoke(a, evt); });
}

}  // namespace lf
