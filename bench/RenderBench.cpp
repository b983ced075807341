/*
 * Measures two costs of drawing a road: a whole engine frame with the renderer attached, and the
 * update of one particle effect without drawing. The frame benchmark opens a window, attaches a
 * renderer to an engine, fills the scene from PropScene and then times Engine::Frame. PropScene
 * owns the meshes and materials that the scene's components refer to, so the scene must be
 * unloaded before it goes. The particle benchmark needs no window and calls Simulate directly.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace lf {
namespace {

// A stretch of road with `props` objects drawn from four meshes and three materials, like the
// coins, trees, barriers and enemies of a few chunks.
struct PropScene {
  // Build hands out the addresses of these members. A mesh stays put behind its unique_ptr, but
  // materials are stored by value, so growing that vector after Build would leave the props with
  // dangling references.
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<Material> materials;
  Material sky;

  PropScene() {
    meshes.push_back(Mesh::Make(MeshShape::Box, Vec3(1.0f), 12, 0.1f));
    meshes.push_back(Mesh::Make(MeshShape::Sphere, Vec3(1.0f), 10));
    meshes.push_back(Mesh::Make(MeshShape::Cylinder, Vec3(0.6f, 1.0f, 0.6f), 12));
    meshes.push_back(Mesh::Make(MeshShape::Capsule, Vec3(0.5f, 1.6f, 0.5f), 12));
    materials = {Material::MakeColor({0.9f, 0.2f, 0.2f, 1.0f}), Material::MakeColor({0.2f, 0.7f, 0.3f, 1.0f}),
                 Material::MakeColor({0.95f, 0.8f, 0.2f, 1.0f})};
    sky.kind = MaterialKind::Sky;
  }

  void Build(Scene& s, int props) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->transform().SetPositionAndRotation({0.0f, 6.0f, -8.0f}, EulerToQuat({25.0f, 0.0f, 0.0f}));
    cam->AddComponent<Camera>();
    s.CreateObject("Settings")->AddComponent<RenderSettings>()->skybox = AssetRef<Material>(&sky);
    for (int i = 0; i < props; ++i) {
      GameObject* o = s.CreateObject("Prop");
      // Seven props to a row, rows 1.5 units apart: prop 99 has 99 % 7 = 1 and 99 / 7 = 14, so it
      // stands at x = -2, z = 21.
      o->transform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0.5f, static_cast<float>(i / 7) * 1.5f});
      auto* r = o->AddComponent<MeshRenderer>();
      // Four meshes against three materials share no common factor, so the pairing runs through
      // all 12 combinations before it repeats.
      r->mesh = AssetRef<Mesh>(meshes[i % meshes.size()].get());
      r->materials = {AssetRef<Material>(&materials[i % materials.size()])};
    }
  }
};

void BM_RenderFrame(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment. This must come before the
  // window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Window window;
  if (!window.Open()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  {
    // The inner block destroys the engine and the renderer before the window is closed below.
    Renderer renderer(window, RendererOptions{0, {}});
    Engine engine;
    engine.AddSystem(&renderer);
    PropScene content;
    engine.scene().Load([&](Scene& s) { content.Build(s, static_cast<int>(state.range(0))); });
    for (auto _ : state) engine.Frame(1.0f / 60.0f, true);
    state.counters["draw_calls"] = renderer.Stats().worldDrawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
    // Locals die in reverse order, so content would go before the engine; unloading here drops the
    // scene's objects while their meshes and materials still exist.
    engine.scene().Unload();
  }
  window.Close();
}
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ParticleSimulate(benchmark::State& state) {
  Engine engine;
  ParticleEffect* effect = nullptr;
  engine.scene().Load([&](Scene& s) {
    effect = s.CreateObject("Effect")->AddComponent<ParticleEffect>();
    effect->loop = true;
    effect->duration = 0.5f;
    effect->burst = static_cast<int>(state.range(0));
    effect->maxParticles = static_cast<int>(state.range(0)) * 2;
    effect->gravity = 9.8f;
  });
  for (auto _ : state) {
    effect->Simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(effect->ParticleCount());
  }
  // The particle count left after the last pass stands for every pass.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(effect->ParticleCount()));
  engine.scene().Unload();
}
BENCHMARK(BM_ParticleSimulate)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace lf
