#pragma once
// EventManager: the process-wide bus through which components talk. A handler is a receiver
// object plus one of its member functions, subscribed for one exact event class; a broadcast
// calls, at once and in subscription order, every handler subscribed for the exact class of the
// event object (base classes are not consulted).
//
//   EventManager::AddListener<GameOverEvent, &GameManager::OnGameOver>(this);     // on creation
//   EventManager::RemoveListener<GameOverEvent, &GameManager::OnGameOver>(this);  // on teardown
//   EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
//
// A component subscribes through an EventSubscriptions member instead (EventSubscriptions.h):
// it records each subscription and removes them all at teardown, so none is left behind.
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
// The bus never owns receivers: a receiver removes its handlers before it is destroyed. It is
// for the main thread only and holds no locks.
#include <cassert>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/scene/MulticastList.h"
#include "game/core/GameEvent.h"

namespace lf {

class EventManager {
 public:
  // Sees every broadcast before its handlers run (the trace). At most one is installed.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnBroadcast(const GameEvent& evt) = 0;
  };

  EventManager() = delete;

  template <EventClass T, auto Member, class R>
  static void AddListener(R* receiver) {
    AddAdapter(T::StaticClassId(), MakeFixedAdapter<T, Member>(receiver));
  }
  template <EventClass T, auto Member, class R>
  static void RemoveListener(R* receiver) {
    RemoveAdapter(T::StaticClassId(), MakeFixedAdapter<T, Member>(receiver));
  }

  template <EventClass T, class R, class C, class E>
  static void AddListener(R* receiver, void (C::*member)(E&)) {
    AddAdapter(T::StaticClassId(), MakeAdapter<T>(receiver, member));
  }
  template <EventClass T, class R, class C, class E>
  static void RemoveListener(R* receiver, void (C::*member)(E&)) {
    RemoveAdapter(T::StaticClassId(), MakeAdapter<T>(receiver, member));
  }

  static void Broadcast(GameEvent& evt);

  // Drops every subscription; a broadcast under way calls no more handlers.
  static void Clear();

  // Handlers subscribed for exactly T; for tests and diagnostics.
  template <EventClass T>
  static size_t ListenerCount() {
    return ListenerCount(T::StaticClassId());
  }
  // Event classes that have at least one handler.
  static size_t SubscribedClassCount();

  // Null uninstalls. With none installed a broadcast only tests the pointer.
  static void SetObserver(Observer* observer);
  static Observer* GetObserver() { return s_observer; }

 private:
  friend class EventSubscriptions;

  // Two words on the ABIs we build for; larger member pointers fail to compile here.
  static constexpr size_t kMemberSize = 2 * sizeof(void*);

  // What the adapter does with its stored member pointer; one instance per member pointer type,
  // so its address also tells apart members of different types.
  struct MemberOps {
    bool (*same)(const unsigned char* a, const unsigned char* b);
  };

  // One subscription: calls `member` on `receiver` with the event cast to its exact class.
  struct Adapter {
    void (*invoke)(const Adapter& self, GameEvent& evt);
    void* receiver;
    alignas(void*) unsigned char member[kMemberSize];
    const MemberOps* ops;

    bool SameHandler(const Adapter& o) const {
      return receiver == o.receiver && ops == o.ops && ops->same(member, o.member);
    }
  };

  template <class M>
  static M LoadMember(const unsigned char* bytes) {
    M m;
    std::memcpy(&m, bytes, sizeof m);
    return m;
  }

  template <class M>
  static constexpr MemberOps kMemberOps{
      [](const unsigned char* a, const unsigned char* b) { return LoadMember<M>(a) == LoadMember<M>(b); }};

  template <class T, class C, class E>
  static void Invoke(const Adapter& self, GameEvent& evt) {
    auto member = LoadMember<void (C::*)(E&)>(self.member);
    (static_cast<C*>(self.receiver)->*member)(static_cast<T&>(evt));
  }

  template <class M>
  struct MemberClass;
  template <class C, class E>
  struct MemberClass<void (C::*)(E&)> {
    using Type = C;
  };

  template <class T, auto Member>
  static void InvokeFixed(const Adapter& self, GameEvent& evt) {
    using C = typename MemberClass<decltype(Member)>::Type;
    (static_cast<C*>(self.receiver)->*Member)(static_cast<T&>(evt));
  }

  template <class T, class R, class C, class E>
  static Adapter MakeAdapter(R* receiver, void (C::*member)(E&)) {
    using Member = void (C::*)(E&);
    static_assert(std::is_base_of_v<C, R>, "the handler must be a member of the receiver's class");
    static_assert(std::is_base_of_v<std::remove_cv_t<E>, T>,
                  "the handler must take the event class it is subscribed for, or a base of it");
    static_assert(sizeof(Member) <= kMemberSize, "member pointer larger than the adapter holds");
    assert(receiver && "EventManager: a handler needs a receiver object");
    assert(member && "EventManager: a handler needs a member function");
    Adapter a{};
    a.invoke = &Invoke<T, C, E>;
    a.receiver = static_cast<void*>(static_cast<C*>(receiver));
    std::memcpy(a.member, &member, sizeof member);
    a.ops = &kMemberOps<Member>;
    return a;
  }

  template <class T, auto Member, class R>
  static Adapter MakeFixedAdapter(R* receiver) {
    Adapter a = MakeAdapter<T>(receiver, Member);
    a.invoke = &InvokeFixed<T, Member>;
    return a;
  }

  static void AddAdapter(EventClassId cls, const Adapter& adapter);
  static void RemoveAdapter(EventClassId cls, const Adapter& adapter);
  static size_t ListenerCount(EventClassId cls);
  static void GrowTable(EventClassId cls);

  // Indexed by event class number. Allocated on first use and never freed, so the table needs
  // no construction or destruction order: it lives until the process ends.
  static inline MulticastList<Adapter>* s_lists = nullptr;
  static inline size_t s_listCapacity = 0;
  static inline Observer* s_observer = nullptr;
};

inline void EventManager::Broadcast(GameEvent& evt) {
  if (s_observer) [[unlikely]]
    s_observer->OnBroadcast(evt);
  const EventClassId cls = evt.AssignedClassId();
  if (cls >= s_listCapacity) return;
  s_lists[cls].Raise([&evt](const Adapter& a) { a.invoke(a, evt); });
}

}  // namespace lf
