#include "app/Game.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/Store.h"
#include "game/core/EventTrace.h"

namespace lf {
namespace {

// Until content is loaded: a small scene that exercises the loop.
void SampleScene(Scene& scene) {
  GameObject* road = scene.CreateObject("Road");
  road->transform().SetLocalScale(Vec3(6.0f, 1.0f, 60.0f));
}

int RunHeadless(Engine& engine, const Options& options) {
  uint64_t frames = options.frames.value_or(UINT64_MAX);
  for (uint64_t i = 0; i < frames; ++i) engine.Frame(options.dt);
  return 0;
}

}  // namespace

int RunGame(const Options& options) {
  if (options.seed) Random::Seed(*options.seed);

  Store::Open(DataDirectory::Resolve(options.dataDir));

  std::unique_ptr<EventTrace> trace;
  if (!options.tracePath.empty()) {
    std::string error;
    trace = EventTrace::Start(options.tracePath, error);
    if (!trace) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
  }

  Engine engine;
  engine.scene().Load(SampleScene);
  int code = RunHeadless(engine, options);
  engine.Quit();
  Store::Save();
  Store::Close();
  return code;
}

}  // namespace lf
