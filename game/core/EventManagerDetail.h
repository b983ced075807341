#pragma once
// The machinery behind EventManager.h: a handler stored as a small
// type-erased adapter, and the table of handler lists by event class. Nothing else uses it.
#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Connection.h"
#include "engine/scene/MulticastList.h"
#include "game/core/GameEvent.h"

namespace lf::event_detail {

// Two words on the ABIs we build for; larger member pointers fail to compile here.
inline constexpr size_t kMemberSize = 2 * sizeof(void*);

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
M LoadMember(const unsigned char* bytes) {
  M m;
  std::memcpy(&m, bytes, sizeof m);
  return m;
}

template <class M>
inline constexpr MemberOps kMemberOps{
    [](const unsigned char* a, const unsigned char* b) { return LoadMember<M>(a) == LoadMember<M>(b); }};

template <class T, class C, class E>
void Invoke(const Adapter& self, GameEvent& evt) {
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
void InvokeFixed(const Adapter& self, GameEvent& evt) {
  using C = typename MemberClass<decltype(Member)>::Type;
  (static_cast<C*>(self.receiver)->*Member)(static_cast<T&>(evt));
}

// The member passed as an argument: called through the stored member pointer.
template <class T, class R, class C, class E>
Adapter MakeAdapter(R* receiver, void (C::*member)(E&)) {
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

// The member as a template argument: called directly. Equal to MakeAdapter's for SameHandler.
template <class T, auto Member, class R>
Adapter MakeFixedAdapter(R* receiver) {
  Adapter a = MakeAdapter<T>(receiver, Member);
  a.invoke = &InvokeFixed<T, Member>;
  return a;
}

// EventManager::Observer.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void OnBroadcast(const GameEvent& evt) = 0;
};

// The handler lists, indexed by event class number, and the observers: a service of the current
// runtime, so a fresh runtime starts with neither. A connection that outlives its runtime's
// table is harmless. Made by the first subscription or observer: until then a broadcast finds
// no table and allocates nothing.
struct HandlerTable {
  std::unique_ptr<MulticastList<Adapter>[]> lists;
  size_t capacity = 0;
  MulticastList<Observer*> observers;
  bool observed = false;  // an observer was ever added: until then a broadcast skips the list

  static HandlerTable& Current() { return Runtime::Service<HandlerTable>(); }
  static const HandlerTable* Find() { return Runtime::FindService<HandlerTable>(); }
};

// Subscribing again is a no-op that keeps the handler's place and returns an empty connection.
Connection AddAdapter(EventClassId cls, const Adapter& adapter);

}  // namespace lf::event_detail
