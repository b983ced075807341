// The frame of a large scene, where the cost should follow the work and not the number of
// components: 1,000 walkers of five updating components (5,000 Updates), optionally 3,000
// idle props of five components (a mesh renderer and four without hooks: 15,000 that do
// nothing per frame), a HUD canvas of twelve widgets, and 100 shots spawned and 100 destroyed
// per frame under the same parent as everything else. A shot has five components: one with an
// Update, a mesh renderer and three idle ones.
//
// Also: one spawn and destroy of a shot in scenes of 1,500 and 20,000 components (a quarter
// updating, the rest idle props), and the heap allocations of one Instantiate of a shot and of
// a chunk-like template (60 props under a root).
//
// And the shipped scene (ShippedGame.h), where the counters count heap calls: operator new and
// the blocks Bullet's heap took from the system.
//   BM_ShippedReload  the reload a restart asks for (goal within 1 ms), with its heap calls and
//                     those of the first frame after it.
//   BM_ShippedPlay    four minutes of the bot's play (levels, bosses, game overs, restarts),
//                     the bot's own looking left out, with the frames sorted into those that
//                     spawned or removed objects (spawn: goal at most 200 heap calls in each),
//                     those that did neither with a focused panel button (panel) or without
//                     (steady: goal 0 in each), and reloads. Per kind: frames, heap calls in
//                     all, Bullet's blocks among them, the most in one frame, and the frames
//                     that made any.
//   BM_ShippedStartPanel  frames of a first launch's start panel, waiting for Play (goal 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <string>

#include "ShippedGame.h"
#include "app/bot/Autoplayer.h"
#include "engine/physics/BulletHeap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/AllocationCounter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace lf {
namespace {

int g_ticks = 0;

class Walker : public Component {
  LF_COMPONENT(Walker)
 public:
  void Update() override { ++g_ticks; }
};

class Mover : public Component {
  LF_COMPONENT(Mover)
 public:
  void Update() override { ++g_ticks; }
};

class Idle : public Component {
  LF_COMPONENT(Idle)
 public:
  int value = 0;
};

constexpr int kWalkerObjects = 1000;
constexpr int kShotsPerFrame = 100;

double LiveComponents(const Scene& s) {
  const std::vector<Component*>& all = s.Components();
  return static_cast<double>(all.size() - static_cast<size_t>(std::count(all.begin(), all.end(), nullptr)));
}

void AddComponents(GameObject* o, int walkers, int idle, bool renderer) {
  for (int i = 0; i < walkers; ++i) o->AddComponent<Walker>();
  if (renderer) o->AddComponent<MeshRenderer>();
  for (int i = 0; i < idle; ++i) o->AddComponent<Idle>();
}

std::unique_ptr<GameObject> MakeShot() {
  auto shot = GameObject::CreateDetached("Shot");
  shot->AddComponent<Mover>();
  shot->AddComponent<MeshRenderer>();
  for (int i = 0; i < 3; ++i) shot->AddComponent<Idle>();
  return shot;
}

std::unique_ptr<GameObject> MakeChunk() {
  auto chunk = GameObject::CreateDetached("Chunk");
  chunk->AddComponent<Idle>();
  for (int i = 0; i < 60; ++i) AddComponents(chunk->AddChild("Prop " + std::to_string(i)), 0, 4, true);
  return chunk;
}

void BuildHud(Scene& s) {
  GameObject* hud = s.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    GameObject* w = s.CreateObject("Widget " + std::to_string(i), hud);
    auto* rt = w->AddComponent<RectTransform>();
    rt->anchoredPosition = Vec2(10.0f * i, 20.0f);
    rt->sizeDelta = Vec2(40.0f, 40.0f);
    w->AddComponent<Image>();
    if (i % 3 == 0) w->AddComponent<TextLabel>()->text = "12";
  }
}

// A world of `walkerObjects` objects of five updating components and `propObjects` idle props.
void BuildWorld(Scene& s, int walkerObjects, int propObjects) {
  GameObject* world = s.CreateObject("World");
  for (int i = 0; i < walkerObjects; ++i) AddComponents(s.CreateObject("Walker", world), 5, 0, false);
  for (int i = 0; i < propObjects; ++i) AddComponents(s.CreateObject("Prop", world), 0, 4, true);
}

void BM_Frame(benchmark::State& state) {
  int idleComponents = static_cast<int>(state.range(0));
  Engine engine;
  UiSystem ui;
  engine.AddSystem(&ui);
  Scene& scene = engine.scene();
  scene.Load([&](Scene& s) {
    BuildWorld(s, kWalkerObjects, idleComponents / 5);
    BuildHud(s);
  });
  std::unique_ptr<GameObject> shot = MakeShot();
  GameObject* world = scene.Find("World");
  std::deque<GameObject*> live;
  for (auto _ : state) {
    for (int i = 0; i < kShotsPerFrame && !live.empty(); ++i) {
      scene.Destroy(live.front());
      live.pop_front();
    }
    for (int i = 0; i < kShotsPerFrame; ++i) live.push_back(scene.Instantiate(*shot, world));
    engine.Frame(1.0f / 60);
  }
  benchmark::DoNotOptimize(g_ticks);
  state.counters["components"] = LiveComponents(scene);
  engine.RemoveSystem(&ui);
}
BENCHMARK(BM_Frame)->ArgName("idle")->Arg(0)->Arg(15000)->Unit(benchmark::kMicrosecond);

// One shot's life without its frames: spawned, started, destroyed at the end of the frame.
void BM_SpawnAndDestroy(benchmark::State& state) {
  int components = static_cast<int>(state.range(0));
  Engine engine;
  Scene& scene = engine.scene();
  scene.Load([&](Scene& s) { BuildWorld(s, components / 4 / 5, components * 3 / 4 / 5); });
  engine.Frame(1.0f / 60);
  std::unique_ptr<GameObject> shot = MakeShot();
  GameObject* world = scene.Find("World");
  for (auto _ : state) {
    GameObject* copy = scene.Instantiate(*shot, world);
    scene.RunStart();
    scene.Destroy(copy);
    scene.RunEndOfFrame();
  }
  state.counters["components"] = LiveComponents(scene);
}
BENCHMARK(BM_SpawnAndDestroy)->ArgName("components")->Arg(1500)->Arg(20000);

// Heap allocations of one Instantiate (the copy stays; the scene is cleared between passes).
void InstantiateAllocations(benchmark::State& state, std::unique_ptr<GameObject> (*make)()) {
  Engine engine;
  Scene& scene = engine.scene();
  scene.Load([&](Scene& s) { BuildWorld(s, 10, 10); });
  engine.Frame(1.0f / 60);
  std::unique_ptr<GameObject> templ = make();
  GameObject* world = scene.Find("World");
  size_t allocations = 0;
  size_t copies = 0;
  for (auto _ : state) {
    test::AllocationCounter counter;
    GameObject* copy = scene.Instantiate(*templ, world);
    allocations += counter.Count();
    ++copies;
    state.PauseTiming();
    scene.Destroy(copy);
    scene.RunStart();
    scene.RunEndOfFrame();
    state.ResumeTiming();
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(copies);
}
void BM_InstantiateShot(benchmark::State& state) { InstantiateAllocations(state, MakeShot); }
void BM_InstantiateChunk(benchmark::State& state) { InstantiateAllocations(state, MakeChunk); }
BENCHMARK(BM_InstantiateShot);
BENCHMARK(BM_InstantiateChunk)->Unit(benchmark::kMicrosecond);

// Heap calls since it was made: operator new's, and the blocks Bullet's heap took from the
// system.
class HeapCalls {
 public:
  size_t New() const { return counter_.Count(); }
  size_t Bullet() const { return size_t(BulletHeap::SystemAllocations() - bullet_); }
  size_t Count() const { return New() + Bullet(); }

 private:
  test::AllocationCounter counter_;
  uint64_t bullet_ = BulletHeap::SystemAllocations();
};

void BM_ShippedReload(benchmark::State& state) {
  bench::ShippedGame game(bench::ShippedGame::Start{0});
  for (int f = 0; f < 120; ++f) game.Frame();
  Scene& scene = game.scene();
  size_t reloads = 0, calls = 0, firstFrameCalls = 0;
  for (auto _ : state) {
    HeapCalls heap;
    scene.RequestReload();
    scene.RunEndOfFrame();
    calls += heap.Count();
    ++reloads;
    state.PauseTiming();
    HeapCalls frame;
    game.Frame();
    firstFrameCalls += frame.Count();
    for (int f = 0; f < 30; ++f) game.Frame();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(Object::LiveCount());
  state.counters["heapCalls"] = double(calls) / double(reloads);
  state.counters["firstFrameHeapCalls"] = double(firstFrameCalls) / double(reloads);
}
BENCHMARK(BM_ShippedReload)->Iterations(50)->Repetitions(3)->Unit(benchmark::kMicrosecond);

constexpr int kPlayedFrames = 60 * 60 * 4;

ObjectId FirstRoot(const Scene& scene) { return scene.RootCount() ? scene.Root(0)->Id() : ObjectId{}; }

struct PlayCounts {
  size_t frames = 0;
  size_t calls = 0;
  size_t bulletBlocks = 0;
  size_t most = 0;
  size_t framesWithCalls = 0;

  void Add(const HeapCalls& heap) {
    ++frames;
    calls += heap.Count();
    bulletBlocks += heap.Bullet();
    most = std::max(most, heap.Count());
    if (heap.Count() > 0) ++framesWithCalls;
  }
  void Report(benchmark::State& state, const std::string& kind) const {
    state.counters[kind + "Frames"] = double(frames);
    state.counters[kind + "HeapCalls"] = double(calls);
    state.counters[kind + "BulletBlocks"] = double(bulletBlocks);
    state.counters[kind + "Most"] = double(most);
    state.counters[kind + "FramesWithCalls"] = double(framesWithCalls);
  }
};

void BM_ShippedPlay(benchmark::State& state) {
  PlayCounts spawn, steady, panel, reload;
  for (auto _ : state) {
    bench::ShippedGame game(bench::ShippedGame::Start{0, false, false});
    std::FILE* quiet = std::fopen("/dev/null", "w");
    // The bot plays from outside the session, so that what it does to see is not counted.
    Autoplayer bot(game.input(), game.ui(), quiet ? quiet : stderr, Autoplayer::Start{});
    for (int f = 0; f < kPlayedFrames + 120; ++f) {
      bot.BeforeFrame(game.scene(), Time::FrameCount() + 1);
      ObjectId root = FirstRoot(game.scene());
      uint64_t created = Object::CreatedCount();
      uint32_t live = Object::LiveCount();
      HeapCalls heap;
      game.Frame();
      if (f < 120) continue;  // the first frames fill the lists and heaps
      if (FirstRoot(game.scene()) != root)
        reload.Add(heap);
      else if (Object::CreatedCount() != created || Object::LiveCount() != live)
        spawn.Add(heap);
      else if (game.ui().FocusedButton())
        panel.Add(heap);
      else
        steady.Add(heap);
    }
    if (quiet) std::fclose(quiet);
  }
  spawn.Report(state, "spawn");
  steady.Report(state, "steady");
  panel.Report(state, "panel");
  reload.Report(state, "reload");
}
BENCHMARK(BM_ShippedPlay)->Iterations(1)->Unit(benchmark::kMillisecond);

// A first launch: the start panel waits for Play, frame after frame.
void BM_ShippedStartPanel(benchmark::State& state) {
  bench::ShippedGame game(bench::ShippedGame::Start{0, false, false});
  for (int f = 0; f < 120; ++f) game.Frame();
  PlayCounts panel;
  for (auto _ : state) {
    HeapCalls heap;
    game.Frame();
    panel.Add(heap);
  }
  panel.Report(state, "panel");
}
BENCHMARK(BM_ShippedStartPanel)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lf
