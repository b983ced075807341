#pragma once
// GameEvent: the base of every message that crosses the event bus. Each event class carries a
// small per-class number (the bus indexes its handler lists with it), its own name, and a way
// to list its payload fields (the trace writes them).
#include <cstdint>
#include <span>

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"

namespace lf {

using EventClassId = uint32_t;
inline constexpr EventClassId kNoEventClass = UINT32_MAX;

// Hands out 0, 1, 2 ... to event classes in the order they are first asked for their number.
EventClassId NextEventClassId();

// Receives the payload fields of one event, in declaration order.
class EventPayloadVisitor {
 public:
  virtual ~EventPayloadVisitor() = default;
  virtual void Visit(const char* name, bool value) = 0;
  virtual void Visit(const char* name, int value) = 0;
  virtual void Visit(const char* name, float value) = 0;
  // A reference to a scene object or a component; an empty id when unset.
  virtual void VisitRef(const char* name, ObjectId target) = 0;
  // An enumeration value with the names of its values (EnumNames<E>).
  virtual void VisitEnum(const char* name, int value, std::span<const char* const> names) = 0;

  template <class E>
  void VisitEnum(const char* name, E value) {
    VisitEnum(name, static_cast<int>(value), std::span<const char* const>(EnumNames<E>::names));
  }
};

// Inside the body of every event class: its number, its name, and a check that the class made
// its own number rather than inheriting its base's (delivery is by exact class).
#define LF_EVENT(Type)                                                              \
 public:                                                                            \
  using EventSelf = Type;                                                           \
  static constexpr const char* kEventName = #Type;                                  \
  static ::lf::EventClassId StaticClassId() {                                       \
    if (s_eventClassId == ::lf::kNoEventClass) [[unlikely]]                         \
      s_eventClassId = ::lf::NextEventClassId();                                    \
    return s_eventClassId;                                                          \
  }                                                                                 \
  ::lf::EventClassId ClassId() const override { return StaticClassId(); }           \
  const char* EventName() const override { return kEventName; }                     \
                                                                                    \
 private:                                                                           \
  ::lf::EventClassId AssignedClassId() const override { return s_eventClassId; }    \
  static inline ::lf::EventClassId s_eventClassId = ::lf::kNoEventClass;            \
                                                                                    \
 public:

class GameEvent {
 public:
  using EventSelf = GameEvent;
  static constexpr const char* kEventName = "GameEvent";
  static EventClassId StaticClassId() {
    if (s_eventClassId == kNoEventClass) [[unlikely]]
      s_eventClassId = NextEventClassId();
    return s_eventClassId;
  }

  GameEvent() = default;
  // Every broadcast of a class goes through its one shared instance; copies would split it.
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;
  virtual ~GameEvent() = default;

  // The exact class of this object.
  virtual EventClassId ClassId() const { return StaticClassId(); }
  virtual const char* EventName() const { return kEventName; }
  virtual void VisitPayload(EventPayloadVisitor&) const {}

 private:
  friend class EventManager;
  // The number without giving one: a class nobody has subscribed for may still have none, and
  // then the bus has no handlers for it either. Saves the broadcast a branch.
  virtual EventClassId AssignedClassId() const { return s_eventClassId; }

  // Numbers are given on first use; a constant start value needs no initialisation order.
  static inline EventClassId s_eventClassId = kNoEventClass;
};

// True when T declares LF_EVENT itself.
template <class T>
concept EventClass = std::is_base_of_v<GameEvent, T> && std::is_same_v<typename T::EventSelf, T>;

}  // namespace lf
