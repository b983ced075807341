// Timed routines: the per-frame cost of resuming many waiting routines, and the cost of
// starting one (pooled coroutine frame) against a plain heap allocation of the same size.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

class Worker : public Component {
  LF_COMPONENT(Worker)
 public:
  int ticks = 0;
  Routine Forever() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine Once() {
    ++ticks;
    co_await NextFrame();
  }
};

struct Fixture {
  Engine engine;
  Worker* worker = nullptr;
  Fixture() {
    engine.scene().Load([this](Scene& s) { worker = s.CreateObject("W")->AddComponent<Worker>(); });
    engine.Frame(1.0f / 60);
  }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  Fixture f;
  for (int i = 0; i < state.range(0); ++i) f.worker->StartRoutine(f.worker->Forever());
  Time::BeginFrame(1.0f / 60);
  for (auto _ : state) {
    Time::BeginFrame(1.0f / 60);  // each pass is a new frame
    f.engine.scene().Routines().ResumeAll(1.0f / 60);
  }
  benchmark::DoNotOptimize(f.worker->ticks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(1000);

void BM_StartAndStopRoutine(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    RoutineHandle h = f.worker->StartRoutine(f.worker->Once());
    f.worker->StopRoutine(h);
  }
  benchmark::DoNotOptimize(f.worker->ticks);
}
BENCHMARK(BM_StartAndStopRoutine);

// The floor a routine start is compared with: one heap block the size of a small frame.
void BM_PlainNewAndDelete(benchmark::State& state) {
  for (auto _ : state) {
    auto* p = new char[128];
    benchmark::DoNotOptimize(p);
    delete[] p;
  }
}
BENCHMARK(BM_PlainNewAndDelete);

}  // namespace
}  // namespace lf
