// Broadcast of one event to 1, 5 and 32 handlers: the bus, Boost.Signals2, a vector of
// std::function, and the floor, a loop over {function pointer, object pointer} pairs that
// does nothing but the calls. Every handler adds the payload to its receiver's total, which
// the compiler has to keep.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/EventManager.h"

namespace lf {
namespace {

class BenchEvent final : public GameEvent {
  LF_EVENT(BenchEvent)
  int value = 1;
};

struct Receiver {
  void OnBench(BenchEvent& e) {
    total += e.value;
    benchmark::DoNotOptimize(total);
  }
  int64_t total = 0;
};

// Receivers live apart on the heap, as components do.
std::vector<std::unique_ptr<Receiver>> MakeReceivers(int n) {
  std::vector<std::unique_ptr<Receiver>> receivers;
  for (int i = 0; i < n; ++i) receivers.push_back(std::make_unique<Receiver>());
  return receivers;
}

void BM_Bus(benchmark::State& state) {
  EventManager::Clear();
  auto receivers = MakeReceivers(static_cast<int>(state.range(0)));
  std::vector<Connection> connections;
  connections.reserve(receivers.size());  // its growth would scatter the list's storage
  for (auto& r : receivers) connections.push_back(EventManager::AddListener<BenchEvent, &Receiver::OnBench>(r.get()));
  BenchEvent evt;
  for (auto _ : state) EventManager::Broadcast(evt);
  EventManager::Clear();
}
BENCHMARK(BM_Bus)->Arg(1)->Arg(5)->Arg(32);

// The member passed as an argument: called through the stored member pointer.
void BM_BusMemberArgument(benchmark::State& state) {
  EventManager::Clear();
  auto receivers = MakeReceivers(static_cast<int>(state.range(0)));
  std::vector<Connection> connections;
  connections.reserve(receivers.size());  // its growth would scatter the list's storage
  for (auto& r : receivers) connections.push_back(EventManager::AddListener<BenchEvent>(r.get(), &Receiver::OnBench));
  BenchEvent evt;
  for (auto _ : state) EventManager::Broadcast(evt);
  EventManager::Clear();
}
BENCHMARK(BM_BusMemberArgument)->Arg(1)->Arg(5)->Arg(32);

void BM_Signals2(benchmark::State& state) {
  auto receivers = MakeReceivers(static_cast<int>(state.range(0)));
  boost::signals2::signal<void(BenchEvent&)> signal;
  for (auto& r : receivers) signal.connect([p = r.get()](BenchEvent& e) { p->OnBench(e); });
  BenchEvent evt;
  for (auto _ : state) signal(evt);
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(5)->Arg(32);

void BM_StdFunctionVector(benchmark::State& state) {
  auto receivers = MakeReceivers(static_cast<int>(state.range(0)));
  std::vector<std::function<void(BenchEvent&)>> handlers;
  for (auto& r : receivers) handlers.emplace_back([p = r.get()](BenchEvent& e) { p->OnBench(e); });
  BenchEvent evt;
  for (auto _ : state)
    for (auto& h : handlers) h(evt);
}
BENCHMARK(BM_StdFunctionVector)->Arg(1)->Arg(5)->Arg(32);

struct FloorHandler {
  void (*call)(void* receiver, BenchEvent& e);
  void* receiver;
};

void BM_Floor(benchmark::State& state) {
  auto receivers = MakeReceivers(static_cast<int>(state.range(0)));
  std::vector<FloorHandler> handlers;
  for (auto& r : receivers)
    handlers.push_back({[](void* p, BenchEvent& e) { static_cast<Receiver*>(p)->OnBench(e); }, r.get()});
  BenchEvent evt;
  for (auto _ : state) {
    // The list's address must be reloaded each time, as the bus reloads its table entry.
    const FloorHandler* list = handlers.data();
    benchmark::DoNotOptimize(list);
    for (size_t i = 0, n = handlers.size(); i < n; ++i) list[i].call(list[i].receiver, evt);
  }
}
BENCHMARK(BM_Floor)->Arg(1)->Arg(5)->Arg(32);

// 200 event classes, each with the same number of handlers.
template <int N>
class NumberedEvent final : public GameEvent {
  LF_EVENT(NumberedEvent)
  int value = 1;
};

struct NumberedReceiver {
  template <int N>
  void On(NumberedEvent<N>& e) {
    total += e.value;
    benchmark::DoNotOptimize(total);
  }
  int64_t total = 0;
};

constexpr int kClasses = 200;

// Receivers, their connections and one event of each class.
struct Classes {
  std::vector<std::unique_ptr<NumberedReceiver>> receivers;
  std::vector<Connection> connections;
  std::vector<std::unique_ptr<GameEvent>> events;
};

template <int... N>
void SubscribeNumbered(std::integer_sequence<int, N...>, Classes& classes) {
  (classes.events.push_back(std::make_unique<NumberedEvent<N>>()), ...);
  for (auto& r : classes.receivers)
    (classes.connections.push_back(EventManager::AddListener<NumberedEvent<N>, &NumberedReceiver::On<N>>(r.get())), ...);
}

Classes SetUpClasses(benchmark::State& state) {
  EventManager::Clear();
  Classes classes;
  for (int64_t i = 0; i < state.range(0); ++i) classes.receivers.push_back(std::make_unique<NumberedReceiver>());
  // Room made first, so that its growth does not scatter the lists' storage over the heap.
  classes.connections.reserve(classes.receivers.size() * kClasses);
  SubscribeNumbered(std::make_integer_sequence<int, kClasses>{}, classes);
  return classes;
}

// One class broadcast while 200 have handlers: compare with BM_Bus.
void BM_Bus200Classes(benchmark::State& state) {
  Classes classes = SetUpClasses(state);
  // Known at the call, as a shared instance is, like BM_Bus's event.
  NumberedEvent<kClasses - 1> evt;
  for (auto _ : state) EventManager::Broadcast(evt);
  EventManager::Clear();
}
BENCHMARK(BM_Bus200Classes)->Arg(1)->Arg(5)->Arg(32);

// Each broadcast of a different class in turn, through a base reference: the class number
// comes from a virtual call, and each class has its own handler code, so this measures the
// cost of cold lists and unpredicted calls rather than of the table.
void BM_Bus200ClassesInTurn(benchmark::State& state) {
  Classes classes = SetUpClasses(state);
  const auto& events = classes.events;
  size_t next = 0;
  for (auto _ : state) {
    EventManager::Broadcast(*events[next]);
    next = next + 1 == events.size() ? 0 : next + 1;
  }
  EventManager::Clear();
}
BENCHMARK(BM_Bus200ClassesInTurn)->Arg(1)->Arg(5)->Arg(32);

}  // namespace
}  // namespace lf
