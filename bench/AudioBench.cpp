// Sound at start: what the game renders before its first frame when a device is open, every
// shipped effect (with its pitch variants) and every shipped tune's loop, so the wait at start
// can be watched as recipes and tunes are added.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/content/ContentLoader.h"
#include "game/GameTypes.h"

namespace lf {
namespace {

const ContentSet& Shipped() {
  static ContentLoad load = [] {
    RegisterGameTypes();
    return LoadContent(LANEFIRE_SHIPPED_CONTENT);
  }();
  if (!load.Ok()) {
    std::fprintf(stderr, "bench_audio: the shipped content has problems\n");
    std::exit(1);
  }
  return *load.content;
}

template <class T, class Render>
void RenderAll(benchmark::State& state, Render render) {
  const auto& table = Shipped().assets.at(AssetKind<T>::name);
  size_t samples = 0;
  for (auto _ : state) {
    for (const auto& [name, asset] : table) samples += render(static_cast<const T&>(*asset));
  }
  state.counters["assets"] = static_cast<double>(table.size());
  state.SetItemsProcessed(static_cast<int64_t>(samples));
}

void BM_RenderShippedSounds(benchmark::State& state) {
  RenderAll<SoundRecipe>(state, [](const SoundRecipe& r) {
    AudioClip clip(r);
    benchmark::DoNotOptimize(clip.Samples(0).data());
    return clip.Samples(0).size() / 2 * clip.VariantCount();
  });
}
BENCHMARK(BM_RenderShippedSounds)->Unit(benchmark::kMillisecond);

void BM_RenderShippedMusic(benchmark::State& state) {
  RenderAll<MusicTrack>(state, [](const MusicTrack& t) {
    std::vector<float> loop = MusicSequencer::Render(t);
    benchmark::DoNotOptimize(loop.data());
    return loop.size();
  });
}
BENCHMARK(BM_RenderShippedMusic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
