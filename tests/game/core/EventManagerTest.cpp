/*
 * Pins down how the static event bus subscribes, orders, removes and delivers. Most of the cases
 * are short scripts: Run turns them into bus calls on lettered listeners, each handler writes to
 * one shared log, and Ping returns that log as text to compare. Scripts can also run from inside a
 * handler, which covers changes made while a broadcast is under way. The remaining tests call the
 * bus directly for receiver identity, exact-class delivery, many classes, allocations and
 * observers. The bus outlives each test, so the fixture clears it before and after.
 */
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameEventsHandler.h"
#include "support/AllocationCounter.h"

namespace lf {
namespace {

using test::AllocationsDuring;

// Handlers receive the event by non-const reference, so Counter can tally its calls in value.
class PingEvent final : public GameEvent {
  LF_EVENT(PingEvent)
  int value = 0;
};

class PongEvent final : public GameEvent {
  LF_EVENT(PongEvent)
};

// A subclass that forgot LF_EVENT would share its base's class number; the bus refuses it.
class ForgotTheMacro final : public BoosterEvent {};
static_assert(!EventClass<ForgotTheMacro>);
// The base classes qualify as well, so a handler can be subscribed for BoosterEvent itself, as
// DeliveryIsByExactClassOnly does.
static_assert(EventClass<BoosterSpeedCollectEvent> && EventClass<BoosterEvent> && EventClass<GameEvent>);

using Log = std::vector<std::string>;

// A receiver with two handlers for PingEvent and one for PongEvent. Each call appends
// "<name>.<handler>" to the shared log, then runs the receiver's one-shot action, if any.
struct Listener {
  Listener(std::string name, Log& log) : name(std::move(name)), log(&log) {}
  virtual ~Listener() = default;

  void OnA(PingEvent&) { Record("A"); }
  void OnB(PingEvent&) { Record("B"); }
  virtual void OnPong(PongEvent&) { Record("Pong"); }

  void Record(const char* handler) {
    log->push_back(name + "." + handler);
    // The action is emptied before it is called. A script with "!" pings again from inside the
    // handler and reaches this listener a second time; with the action still set, that would
    // recurse without end.
    if (auto act = std::exchange(action, nullptr)) act();
  }

  std::string name;
  Log* log;
  std::function<void()> action;
};

// Puts Listener at a non-zero offset, so a Listener* and a pointer to the whole object differ.
struct Padding {
  virtual ~Padding() = default;
  long pad[3] = {};
};
// Padding is named first so that the Listener part comes after it in the object.
// ReceiverIsTheObjectNotThePointerType asserts that the two addresses really differ.
struct OffsetListener final : Padding, Listener {
  using Listener::Listener;
  void OnPong(PongEvent&) override { Record("OffsetPong"); }
};

// Entries "a.A" and "b.A" become "a.A b.A"; an empty log gives an empty string, which is how a
// case says that no handler ran.
std::string Joined(const Log& log) {
  std::string s;
  for (const auto& entry : log) s += (s.empty() ? "" : " ") + entry;
  return s;
}

class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::Clear(); }
  void TearDown() override { EventManager::Clear(); }

  // Creates the listener on first use, named by its letter. The bus keeps the listener's address,
  // and std::map never moves its elements, so adding listeners later, even during a broadcast,
  // leaves that address valid.
  Listener& L(char name) {
    auto [it, inserted] = listeners_.try_emplace(name, std::string(1, name), log_);
    return it->second;
  }

  // Runs a script of bus operations, space separated:
  //   +x.A / -x.A   subscribe member OnA (or OnB, or OnPong for ".P") of listener x / drop its
  //                 connection; the member passed as an argument; lower case (+x.a) names it
  //                 as a template argument instead (the same handler, so the same connection)
  //   !             broadcast the ping
  //   clear         EventManager::Clear()
  void Run(const std::string& script) {
    std::istringstream in(script);
    for (std::string op; in >> op;) {
      if (op == "!") {
        EventManager::Broadcast(ping_);
      } else if (op == "clear") {
        EventManager::Clear();
      } else {
        // An operation is four characters: sign, listener letter, dot, member letter. ASSERT_EQ
        // and FAIL return from the enclosing function, so Run has to return void.
        ASSERT_EQ(op.size(), 4u) << op;
        // The member letter is upper-cased for the key, so "+a.a" and "-a.A" meet at the same
        // entry. Removing something never subscribed creates an empty connection here and
        // disconnects that, which must do nothing.
        Connection& held = connections_[{op[1], static_cast<char>(std::toupper(op[3]))}];
        if (op[0] == '-') {
          held.Disconnect();
          continue;
        }
        Listener& l = L(op[1]);
        // Kept apart from held until the result is known, because a duplicate subscription must
        // not overwrite the connection that can still remove the handler.
        Connection added;
        switch (op[3]) {
          case 'A': added = EventManager::AddListener<PingEvent>(&l, &Listener::OnA); break;
          case 'B': added = EventManager::AddListener<PingEvent>(&l, &Listener::OnB); break;
          case 'P': added = EventManager::AddListener<PongEvent>(&l, &Listener::OnPong); break;
          case 'a': added = EventManager::AddListener<PingEvent, &Listener::OnA>(&l); break;
          case 'b': added = EventManager::AddListener<PingEvent, &Listener::OnB>(&l); break;
          default: FAIL() << "unknown handler in " << op;
        }
        // A subscription made again hands back an empty connection; the first keeps it.
        if (added.Held()) held = std::move(added);
      }
    }
  }

  // The handlers one ping reaches, in call order.
  std::string Ping() {
    // Cleared first, so the result holds this ping alone, including whatever nested broadcasts
    // write during it.
    log_.clear();
    EventManager::Broadcast(ping_);
    return Joined(log_);
  }

  Log log_;
  PingEvent ping_;
  PongEvent pong_;
  std::map<char, Listener> listeners_;
  std::map<std::pair<char, char>, Connection> connections_;  // by listener and member
};

// The script runs first, then one ping must produce exactly the text in reached. The name becomes
// part of the test's name, so it must be unique and made of characters GoogleTest accepts there.
struct SubscriptionCase {
  const char* name;
  const char* script;
  const char* reached;
  friend void PrintTo(const SubscriptionCase& c, std::ostream* os) { *os << c.name << " \"" << c.script << "\""; }
};

class EventManagerSubscriptionTest : public EventManagerTest,
                                     public ::testing::WithParamInterface<SubscriptionCase> {};

TEST_P(EventManagerSubscriptionTest, ReachesExpectedHandlers) {
  Run(GetParam().script);
  EXPECT_EQ(Ping(), GetParam().reached);
}

// The scripts are read left to right. In "+a.A +b.A +c.A -b.A +b.A" the list goes from a b c to a
// c and then a c b, so a removed handler does not get its old place back. In "+a.A +a.A -a.A" the
// second add changes nothing, so one removal is enough to empty the list.
INSTANTIATE_TEST_SUITE_P(
    EventManager, EventManagerSubscriptionTest,
    ::testing::Values(
        SubscriptionCase{"CallsInSubscriptionOrder", "+c.A +a.A +b.A", "c.A a.A b.A"},
        SubscriptionCase{"DuplicateKeepsFirstPlace", "+a.A +b.A +a.A", "a.A b.A"},
        SubscriptionCase{"AddedTwiceRemovedOnceIsGone", "+a.A +a.A -a.A", ""},
        SubscriptionCase{"SameMemberOfTwoReceiversIsTwoHandlers", "+a.A +b.A -a.A", "b.A"},
        SubscriptionCase{"TwoMembersOfOneReceiverAreTwoHandlers", "+a.A +a.B -a.A", "a.B"},
        SubscriptionCase{"RemovingUnsubscribedDoesNothing", "-a.A +b.A -a.B -c.A -b.P", "b.A"},
        SubscriptionCase{"ResubscribingMovesToTheEnd", "+a.A +b.A +c.A -b.A +b.A", "a.A c.A b.A"},
        SubscriptionCase{"EmptiedClassStartsANewList", "+a.A -a.A +b.A +a.A", "b.A a.A"},
        SubscriptionCase{"OtherClassIsNotCalled", "+a.P +b.A", "b.A"},
        SubscriptionCase{"RemovingForOtherClassKeepsThisOne", "+a.A +a.P -a.P", "a.A"},
        SubscriptionCase{"ClearDropsEverything", "+a.A +b.B +c.P clear", ""},
        SubscriptionCase{"TemplateArgumentFormCallsInOrder", "+a.a +b.A +a.b", "a.A b.A a.B"},
        SubscriptionCase{"BothFormsMakeOneHandler", "+a.a +a.A +b.a -a.A", "b.A"},
        SubscriptionCase{"EitherFormRemovesTheOther", "+a.A +b.b -a.a +c.A -b.B", "c.A"},
        SubscriptionCase{"SubscribingAfterClearWorks", "+a.A clear +b.A +a.A", "b.A a.A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes made by a handler while the ping is broadcast: a, b and c are subscribed with OnA
// in that order, and `actor`'s handler runs `script` once, during the first ping.
struct DuringBroadcastCase {
  const char* name;
  char actor;
  const char* script;
  // The script runs in the middle of this ping; secondPing then shows the list it left behind.
  const char* firstPing;
  const char* secondPing;
  friend void PrintTo(const DuringBroadcastCase& c, std::ostream* os) {
    *os << c.name << ": " << c.actor << " runs \"" << c.script << "\"";
  }
};

class EventManagerDuringBroadcastTest : public EventManagerTest,
                                        public ::testing::WithParamInterface<DuringBroadcastCase> {};

TEST_P(EventManagerDuringBroadcastTest, AddedWaitRemovedStop) {
  const auto& c = GetParam();
  Run("+a.A +b.A +c.A");
  // The actor logs its own entry before the script runs, so its name appears even when the script
  // removes it. The action is spent after one use, which leaves the second ping undisturbed.
  L(c.actor).action = [this, script = std::string(c.script)] { Run(script); };
  EXPECT_EQ(Ping(), c.firstPing);
  EXPECT_EQ(Ping(), c.secondPing);
}

// A removal takes effect at once for handlers not yet reached, while an addition waits until the
// outermost broadcast is over. With a running "+d.A !", the outer ping logs a.A, the nested one
// logs a.A b.A c.A without d, and the outer one resumes with b.A c.A. The next ping is the first
// to reach d.
INSTANTIATE_TEST_SUITE_P(
    EventManager, EventManagerDuringBroadcastTest,
    ::testing::Values(
        DuringBroadcastCase{"RemovedLaterHandlerIsSkipped", 'a', "-c.A", "a.A b.A", "a.A b.A"},
        DuringBroadcastCase{"RemovedEarlierHandlerGoneNextTime", 'c', "-a.A", "a.A b.A c.A", "b.A c.A"},
        DuringBroadcastCase{"HandlerRemovesItself", 'b', "-b.A", "a.A b.A c.A", "a.A c.A"},
        DuringBroadcastCase{"AddedHandlerWaitsForNextBroadcast", 'a', "+d.A", "a.A b.A c.A", "a.A b.A c.A d.A"},
        DuringBroadcastCase{"ResubscribedSelfMovesToEnd", 'a', "-a.A +a.A", "a.A b.A c.A", "b.A c.A a.A"},
        DuringBroadcastCase{"EveryHandlerRemoved", 'a', "-a.A -b.A -c.A", "a.A", ""},
        DuringBroadcastCase{"ClearedBusCallsNoMoreHandlers", 'b', "clear", "a.A b.A", ""},
        // The nested ping sees the removal; the outer one goes on where it was.
        DuringBroadcastCase{"NestedBroadcastSkipsRemoved", 'a', "-c.A !", "a.A a.A b.A b.A", "a.A b.A"},
        DuringBroadcastCase{"NestedBroadcastWaitsForAddedToo", 'a', "+d.A !", "a.A a.A b.A c.A b.A c.A",
                            "a.A b.A c.A d.A"},
        DuringBroadcastCase{"NestedBroadcastRunsToEndFirst", 'b', "!", "a.A b.A a.A b.A c.A c.A",
                            "a.A b.A c.A"}),
    [](const auto& info) { return std::string(info.param.name); });

// The inner broadcast finishes before the handler that made it returns, so p's entry falls between
// those of a and b.
TEST_F(EventManagerTest, NestedBroadcastOfOtherClassRunsInsideHandler) {
  Run("+a.A +p.P +b.A");
  L('a').action = [this] { EventManager::Broadcast(pong_); };
  EXPECT_EQ(Ping(), "a.A p.Pong b.A");
}

TEST_F(EventManagerTest, HandlerExceptionLeavesBroadcastAndSkipsTheRest) {
  Run("+a.A +b.A +c.A");
  // By the time b throws, a has already removed c and added d, so the bus has changes pending when
  // the exception passes through it.
  L('a').action = [this] { Run("-c.A +d.A"); };
  L('b').action = [] { throw std::runtime_error("handler failed"); };
  log_.clear();
  EXPECT_THROW(EventManager::Broadcast(ping_), std::runtime_error);
  EXPECT_EQ(Joined(log_), "a.A b.A");
  // The failure changed nothing; what the earlier handler changed stays changed.
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 3u);
  // Also shows that the bus knows the broadcast has ended: if it still counted itself as inside
  // one, d would go on waiting and be missing here.
  EXPECT_EQ(Ping(), "a.A b.A d.A");
  Run("-a.A -b.A -d.A");
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
}

// The class count follows classes with handlers: 2 after the two adds, 1 once the ping's only
// handler goes, 0 after the clear. Asking for the listeners of a class without any gives 0.
TEST_F(EventManagerTest, ClassKeepsEntryOnlyWhileItHasHandlers) {
  Run("+a.A +b.P");
  EXPECT_EQ(EventManager::SubscribedClassCount(), 2u);
  Run("-a.A");
  EXPECT_EQ(EventManager::ListenerCount<PingEvent>(), 0u);
  EXPECT_EQ(EventManager::SubscribedClassCount(), 1u);
  Run("clear");
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
}

TEST_F(EventManagerTest, ReceiverIsTheObjectNotThePointerType) {
  OffsetListener whole("o", log_);
  Listener* part = &whole;
  // Without differing addresses the rest of the test would prove nothing about how the bus
  // identifies a receiver.
  ASSERT_NE(static_cast<void*>(part), static_cast<void*>(&whole));

  // Subscribed once through the whole object and once through its inner part. Both must resolve to
  // one receiver, or a single object would be called twice per broadcast.
  Connection first = EventManager::AddListener<PongEvent>(&whole, &Listener::OnPong);
  Connection again = EventManager::AddListener<PongEvent>(part, &Listener::OnPong);
  EXPECT_EQ(EventManager::ListenerCount<PongEvent>(), 1u);
  EXPECT_FALSE(again.Held()) << "the same handler, already subscribed";
  EventManager::Broadcast(pong_);
  EXPECT_EQ(Joined(log_), "o.OffsetPong");  // a virtual member calls the override

  first.Disconnect();
  EXPECT_EQ(EventManager::ListenerCount<PongEvent>(), 0u);
}

// One member taking the booster base, subscribed for each of the three booster classes.
struct BoosterListener {
  // Stores the event's address, so the tests can tell which event object arrived and not merely
  // how many.
  void OnBoosterCollect(BoosterEvent& e) { heard.push_back(&e); }
  void OnBaseOnly(BoosterEvent& e) { baseHeard.push_back(&e); }
  std::vector<const GameEvent*> heard;
  std::vector<const GameEvent*> baseHeard;
};

TEST_F(EventManagerTest, OneMemberServesThreeClassesAsThreeSubscriptions) {
  auto& events = GameEventsHandler::Get();
  BoosterListener x;
  Connection speed = EventManager::AddListener<BoosterSpeedCollectEvent>(&x, &BoosterListener::OnBoosterCollect);
  Connection weapon = EventManager::AddListener<BoosterWeaponCollectEvent>(&x, &BoosterListener::OnBoosterCollect);
  Connection money = EventManager::AddListener<BoosterMoneyCollectEvent>(&x, &BoosterListener::OnBoosterCollect);
  // A repeat for the same class adds nothing, whereas the same member for another class is a
  // subscription of its own.
  Connection again = EventManager::AddListener<BoosterMoneyCollectEvent>(&x, &BoosterListener::OnBoosterCollect);
  EXPECT_EQ(EventManager::ListenerCount<BoosterMoneyCollectEvent>(), 1u);

  EventManager::Broadcast(events.BoosterSpeedCollectEvent);
  EventManager::Broadcast(events.BoosterWeaponCollectEvent);
  EventManager::Broadcast(events.BoosterMoneyCollectEvent);
  EXPECT_EQ(x.heard, (std::vector<const GameEvent*>{&events.BoosterSpeedCollectEvent,
                                                     &events.BoosterWeaponCollectEvent,
                                                     &events.BoosterMoneyCollectEvent}));

  // Removing it for one class leaves the other two.
  weapon.Disconnect();
  // Emptied so that the next comparison covers only the broadcasts made after the removal.
  x.heard.clear();
  EventManager::Broadcast(events.BoosterSpeedCollectEvent);
  EventManager::Broadcast(events.BoosterWeaponCollectEvent);
  EventManager::Broadcast(events.BoosterMoneyCollectEvent);
  EXPECT_EQ(x.heard, (std::vector<const GameEvent*>{&events.BoosterSpeedCollectEvent,
                                                     &events.BoosterMoneyCollectEvent}));
  speed.Disconnect();
  money.Disconnect();
  EXPECT_EQ(EventManager::SubscribedClassCount(), 0u);
}

// A handler for BoosterEvent hears none of the three derived booster events, because the bus does
// not walk up the class hierarchy. Code that wants all three must subscribe to each.
TEST_F(EventManagerTest, DeliveryIsByExactClassOnly) {
  auto& events = GameEventsHandler::Get();
  BoosterListener x;
  Connection base = EventManager::AddListener<BoosterEvent>(&x, &BoosterListener::OnBaseOnly);
  EventManager::Broadcast(events.BoosterSpeedCollectEvent);
  EventManager::Broadcast(events.BoosterWeaponCollectEvent);
  EventManager::Broadcast(events.BoosterMoneyCollectEvent);
  EXPECT_TRUE(x.baseHeard.empty());

  // Broadcasting through a base reference still finds the object's own class.
  Connection money = EventManager::AddListener<BoosterMoneyCollectEvent>(&x, &BoosterListener::OnBoosterCollect);
  // The static type is now GameEvent, yet the money handler must still be found, so the lookup has
  // to use the object's own class.
  GameEvent& asBase = events.BoosterMoneyCollectEvent;
  EventManager::Broadcast(asBase);
  EXPECT_EQ(x.heard.size(), 1u);
  EXPECT_TRUE(x.baseHeard.empty());
}

// Many event classes: numbers and lists stay apart however many classes there are.
template <int N>
class NumberedEvent final : public GameEvent {
  LF_EVENT(NumberedEvent)
};

struct NumberedListener {
  template <int N>
  void On(NumberedEvent<N>&) {
    ++calls[N];
  }
  // Indexed by the event's number, so the size must cover the 200 classes that the test below
  // generates.
  int calls[200] = {};
};

// Calls f with an integral_constant for each number, in ascending order. Passing a type instead of
// a plain int lets the generic lambda use n as a template argument.
template <int... N>
void ForEachNumbered(std::integer_sequence<int, N...>, auto&& f) {
  (f(std::integral_constant<int, N>{}), ...);
}

TEST_F(EventManagerTest, TwoHundredClassesKeepSeparateLists) {
  NumberedListener x;
  std::vector<Connection> connections;
  auto all = std::make_integer_sequence<int, 200>{};
  ForEachNumbered(all, [&](auto n) {
    connections.push_back(EventManager::AddListener<NumberedEvent<n>>(&x, &NumberedListener::On<n>));
  });
  EXPECT_EQ(EventManager::SubscribedClassCount(), 200u);
  ForEachNumbered(all, [&](auto n) {
    // The lambda is instantiated separately for each n, so each class gets its own static event.
    static NumberedEvent<n> evt;
    // Class n is broadcast n % 3 + 1 times: class 0 once, class 1 twice, class 5 three times.
    // Neighbouring classes differ, so a call that landed in the wrong list would upset the totals.
    for (int i = 0; i <= n % 3; ++i) EventManager::Broadcast(evt);
  });
  for (int n = 0; n < 200; ++n) EXPECT_EQ(x.calls[n], n % 3 + 1) << "class " << n;
}

// Handlers that count without allocating.
struct Counter {
  void OnPing(PingEvent& e) { e.value += 1; }
  void OnPingNested(PingEvent&) {
    if (nested) EventManager::Broadcast(*nested);
  }
  void OnPong(PongEvent&) { ++pongs; }
  void OnPingRemoveOther(PingEvent&) {
    // The pointer is cleared as it is used, so the removal happens in one ping and later pings
    // find nothing to do.
    if (other) std::exchange(other, nullptr)->Disconnect();
  }
  // Must point to an event of another class than PingEvent, or OnPingNested would broadcast to
  // itself without end.
  GameEvent* nested = nullptr;
  Connection* other = nullptr;
  int pongs = 0;
};

class NullObserver final : public EventManager::Observer {
 public:
  void OnBroadcast(const GameEvent&) override { ++seen; }
  int seen = 0;
};

TEST_F(EventManagerTest, BroadcastAllocatesNothing) {
  std::vector<Counter> counters(6);
  std::vector<Connection> connections;
  // Nine connections are added in all, so the vector never reallocates. That keeps its own growth
  // out of the measurement and keeps the pointer to connections[5], taken further down, valid
  // across the push_back that follows it.
  connections.reserve(10);
  std::function<void()> pingTenTimes = [&] {
    for (int i = 0; i < 10; ++i) EventManager::Broadcast(ping_);
  };
  // The counter sees the bus's own allocations, so a zero below means something.
  EXPECT_GT(AllocationsDuring([&] {
              for (auto& c : counters) connections.push_back(EventManager::AddListener<PingEvent>(&c, &Counter::OnPing));
            }),
            0u);

  EXPECT_EQ(AllocationsDuring(pingTenTimes), 0u);
  // Six counters times ten pings.
  EXPECT_EQ(ping_.value, 60);
  EXPECT_EQ(AllocationsDuring([&] { EventManager::Broadcast(pong_); }), 0u) << "no handlers";

  Counter nester;
  nester.nested = &pong_;
  connections.push_back(EventManager::AddListener<PingEvent>(&nester, &Counter::OnPingNested));
  connections.push_back(EventManager::AddListener<PongEvent>(&nester, &Counter::OnPong));
  EXPECT_EQ(AllocationsDuring(pingTenTimes), 0u) << "nested";
  EXPECT_EQ(nester.pongs, 10);

  // A removal during a broadcast is tidied away after it; broadcasts after it are free too.
  Counter remover;
  // The sixth counter's connection. The remover subscribes last, so in its first ping that counter
  // has already been called before it is removed.
  remover.other = &connections[5];
  connections.push_back(EventManager::AddListener<PingEvent>(&remover, &Counter::OnPingRemoveOther));
  // Left unmeasured on purpose: the removal and its tidying happen in this ping, and the ten after
  // it are the ones that must allocate nothing.
  EventManager::Broadcast(ping_);
  EXPECT_EQ(AllocationsDuring(pingTenTimes), 0u) << "after a change during a broadcast";

  NullObserver observer;
  // Added outside the measured call, so only broadcasting to an observer is checked, not
  // registering one.
  Connection observing = EventManager::AddObserver(observer);
  EXPECT_EQ(AllocationsDuring(pingTenTimes), 0u) << "observed";
  observing.Disconnect();
  EXPECT_EQ(observer.seen, 20);  // ten pings, each with its nested pong
}

// Writes its name and the event's for each broadcast it sees.
class NamedObserver final : public EventManager::Observer {
 public:
  NamedObserver(std::string name, Log& log) : name_(std::move(name)), log_(&log) {}
  void OnBroadcast(const GameEvent& evt) override {
    log_->push_back(name_ + "." + evt.EventName());
    // Runs after the entry is logged and is emptied first, so an observer added by it is added
    // once.
    if (auto act = std::exchange(action, nullptr)) act();
  }
  std::function<void()> action;

 private:
  std::string name_;
  Log* log_;
};

TEST_F(EventManagerTest, ObserversSeeEveryBroadcastInTheOrderAddedBeforeTheHandlers) {
  // Declared before their connections, so the observers are destroyed after them.
  NamedObserver trace("trace", log_), report("report", log_), late("late", log_);
  Connection tracing = EventManager::AddObserver(trace);
  Connection reporting = EventManager::AddObserver(report);
  Connection lateConnection;
  report.action = [&] { lateConnection = EventManager::AddObserver(late); };  // sees the next one
  Run("+a.A");
  EXPECT_EQ(Ping(), "trace.PingEvent report.PingEvent a.A");
  // The late observer is counted although the ping during which it was added did not reach it.
  EXPECT_EQ(EventManager::ObserverCount(), 3u);
  tracing.Disconnect();
  EXPECT_EQ(Ping(), "report.PingEvent late.PingEvent a.A");
  // Drops the two remaining observers but leaves the handlers alone, so a is still called.
  EventManager::ClearObservers();
  EXPECT_EQ(Ping(), "a.A");
  EXPECT_EQ(EventManager::ObserverCount(), 0u);
}

}  // namespace
}  // namespace lf
