// A dense moment of a run: 40 road chunks scroll toward the player, each with 15 solid
// colliders (floor, rails, obstacles, decor, enemy hitboxes), 30 trigger volumes (pickups on
// the chunks, enemy detectors, the player's target detector), the player's character
// controller, and 200 bullets that each cast one short ray per frame.
//
//   BM_Frame        one physics step plus the 200 bullet rays: the physics cost of a frame
//   BM_Step         the physics step alone
//   BM_StepDebris   the step while 12 debris bodies of a dead boss tumble onto the road
//   BM_Raycast      the bullet rays alone; items/s gives the cost of one ray
//   BM_OverlapSphere  an explosion's sphere query among the enemies
//   BM_StepScrolling  the step by the number of chunks and colliders per chunk, each chunk's
//                     colliders single (arrangement 0) or moving as one MovingGroup (1); goal:
//                     6,000 colliders on 60 chunks in at most 300 us with groups
//
// Every benchmark but BM_StepScrolling runs the road as the game does, in groups.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
struct Layout {
  int chunks = 40;
  int perChunk = 15;  // solid colliders; beyond the first 15 they are decor balls
  bool grouped = true;
};
constexpr float kChunkLength = 10.0f;
constexpr float kSpeed = 12.0f;  // world units per second
constexpr int kBullets = 200;
constexpr float kProbe = 0.5f;   // a bullet's ray length per frame

enum Layer { kScenery = 0, kPlayer = 8, kEnemy = 9, kPickup = 10, kTargeting = 11, kSensor = 12 };

PhysicsLayers RoadLayers() {
  PhysicsLayers layers;
  layers.SetName(kPlayer, "Player");
  layers.SetName(kEnemy, "Enemy");
  layers.SetName(kPickup, "Pickup");
  layers.SetName(kTargeting, "Targeting");
  layers.SetName(kSensor, "Sensor");
  // Trigger layers see one other layer each, as a designer would set them.
  for (int l = 0; l < kLayerCount; ++l) {
    layers.SetInteracts(kPickup, l, l == kPlayer);
    layers.SetInteracts(kTargeting, l, l == kEnemy);
    layers.SetInteracts(kSensor, l, l == kPlayer);
  }
  return layers;
}

GameObject* Box(Scene& s, GameObject* parent, Vec3 local, Vec3 size, int layer, bool trigger = false) {
  GameObject* o = s.CreateObject("Box", parent);
  o->transform().SetLocalPosition(local);
  o->SetLayer(layer);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

class Road {
 public:
  explicit Road(int debris = 0, Layout layout = {}) : layout_(layout) {
    world.SetLayers(RoadLayers());
    engine.AddSystem(&world);
    engine.scene().Load([this, debris](Scene& s) { Build(s, debris); });
    for (int i = 0; i < 30; ++i) Frame();  // warm: pairs, pools and trees settle
  }
  ~Road() { engine.scene().Unload(); }

  void Scroll() {
    for (GameObject* chunk : chunks) {
      Vec3 p = chunk->transform().LocalPosition();
      p.z -= kSpeed * kDt;
      if (p.z < -2 * kChunkLength) p.z += float(layout_.chunks) * kChunkLength;  // the placer lays it again ahead
      chunk->transform().SetLocalPosition(p);
    }
  }

  void Step() { world.PhysicsStep(engine.scene(), kDt); }

  int CastBullets() {
    int hits = 0;
    const LayerMask mask = LayerMask::Of(kScenery) | LayerMask::Of(kEnemy);
    for (const Vec3& origin : bullets)
      if (world.Raycast(origin, {0, 0, 1}, kProbe, mask, false)) ++hits;
    return hits;
  }

  void Frame() {
    Scroll();
    Step();
    CastBullets();
  }

  PhysicsWorld world;
  Engine engine;
  std::vector<GameObject*> chunks;
  std::vector<Vec3> bullets;

 private:
  Layout layout_;

  void Build(Scene& s, int debris) {
    GameObject* road = s.CreateObject("Road");
    int triggers = 0;
    for (int i = 0; i < layout_.chunks; ++i) {
      GameObject* chunk = s.CreateObject("Chunk", road);
      chunk->transform().SetLocalPosition({0, 0, float(i) * kChunkLength});
      if (layout_.grouped) chunk->AddComponent<MovingGroup>();
      chunks.push_back(chunk);
      Box(s, chunk, {0, -0.5f, 0}, {6, 1, kChunkLength}, kScenery);            // floor
      Box(s, chunk, {-3.25f, 0.5f, 0}, {0.5f, 1, kChunkLength}, kScenery);     // rails
      Box(s, chunk, {3.25f, 0.5f, 0}, {0.5f, 1, kChunkLength}, kScenery);
      for (int k = 0; k < 4; ++k) {                                            // obstacles
        Box(s, chunk, {-2.0f + 1.3f * float(k), 0.5f, -3.0f + 2.0f * float(k)}, {0.8f, 1, 0.8f}, kScenery);
      }
      for (int k = 0; k < 4; ++k) {                                            // decor
        GameObject* d = s.CreateObject("Decor", chunk);
        d->transform().SetLocalPosition({k % 2 ? 4.5f : -4.5f, 1, -4.0f + 2.5f * float(k)});
        d->AddComponent<SphereCollider>()->radius = 0.6f;
      }
      for (int k = 0; k < 4; ++k) {                                            // enemies
        GameObject* enemy = s.CreateObject("Enemy", chunk);
        enemy->transform().SetLocalPosition({-1.8f + 1.2f * float(k), 1, 3.5f});
        enemy->SetLayer(kEnemy);
        auto* hitbox = enemy->AddComponent<CapsuleCollider>();
        hitbox->radius = 0.35f;
        hitbox->height = 1.8f;
      }
      for (int k = 15; k < layout_.perChunk; ++k) {                            // more decor
        GameObject* d = s.CreateObject("Decor", chunk);
        float along = -4.8f + 9.6f * float(k % 24) / 23.0f;
        d->transform().SetLocalPosition({(k % 2 ? 1.0f : -1.0f) * (4.2f + 0.3f * float(k / 24)), 0.8f, along});
        d->AddComponent<SphereCollider>()->radius = 0.3f;
      }
      if (triggers < 28) {                                                     // pickups, detectors
        Box(s, chunk, {0, 0.5f, -1}, {0.6f, 0.6f, 0.6f}, i % 3 ? kPickup : kSensor, true);
        ++triggers;
      }
    }
    GameObject* player = s.CreateObject("Player");
    player->SetLayer(kPlayer);
    player->transform().SetPosition({0, 1.08f, 0});
    player->AddComponent<CharacterController>();
    Box(s, player, {0, 0, 15}, {6, 2, 30}, kTargeting, true);  // the player's target detector
    Box(s, player, {0, 0, 0}, {1, 2, 1}, kPlayer, true);       // the magnet's reach
    for (int b = 0; b < kBullets; ++b)
      bullets.push_back({-2.5f + 5.0f * float(b % 20) / 19.0f, 1.0f, 0.5f + 0.2f * float(b)});
    for (int d = 0; d < debris; ++d) {
      GameObject* part = s.CreateObject("Debris");
      part->transform().SetPosition({-2.0f + 0.4f * float(d), 2.0f + 0.5f * float(d % 3), 8});
      part->AddComponent<BoxCollider>()->size = Vec3(0.5f);
      part->AddComponent<Rigidbody>();
    }
  }
};

void BM_Frame(benchmark::State& state) {
  Road road;
  for (auto _ : state) road.Frame();
  state.counters["colliders"] = double(road.world.ColliderCount());
  state.counters["triggerPairs"] = double(road.world.TouchingTriggerPairCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Step(benchmark::State& state) {
  Road road;
  for (auto _ : state) {
    road.Scroll();
    road.Step();
  }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

void BM_StepDebris(benchmark::State& state) {
  Road road(12);
  for (auto _ : state) {
    road.Scroll();
    road.Step();
  }
}
BENCHMARK(BM_StepDebris)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Road road;
  int hits = 0;
  for (auto _ : state) hits += road.CastBullets();
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(int64_t(state.iterations()) * kBullets);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  Road road;
  size_t found = 0;
  for (auto _ : state) found += road.world.OverlapSphere({0, 1, 4}, 2.0f, LayerMask::Of(kEnemy)).size();
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_StepScrolling(benchmark::State& state) {
  Layout layout{int(state.range(0)), int(state.range(1)), state.range(2) != 0};
  Road road(0, layout);
  for (auto _ : state) {
    road.Scroll();
    road.Step();
  }
  state.counters["colliders"] = double(road.world.ColliderCount());
  state.counters["grouped"] = double(road.world.GroupedColliderCount());
  state.counters["triggerPairs"] = double(road.world.TouchingTriggerPairCount());
}
BENCHMARK(BM_StepScrolling)
    ->ArgNames({"chunks", "perChunk", "grouped"})
    ->ArgsProduct({{40}, {15, 50}, {0, 1}})
    ->ArgsProduct({{60}, {100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lf
