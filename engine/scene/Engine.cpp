/*
 * Ties a scene to the systems around it and advances both one frame at a time. Frame sets the
 * clock first, because the later steps use its delta. Edit mode skips the physics step, but the
 * scene's own phases still run.
 */
#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace lf {

Engine::Engine() {
  Scene::SetActive(&scene_);
  scene_.onUnloading = [this](Scene& s) {
    for (EngineSystem* system : systems_) system->SceneUnloading(s);
  };
}

Engine::~Engine() {
  // The callback captures this engine, so it is cleared before the members are destroyed.
  scene_.onUnloading = nullptr;
  if (Scene::Active() == &scene_) Scene::SetActive(nullptr);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::Frame(float unscaledSeconds, bool render) {
  // While a designer edits the scene no time passes.
  Time::BeginFrame(scene_.EditMode() ? 0.0f : unscaledSeconds);
  float dt = Time::DeltaTime();

  for (EngineSystem* system : systems_) system->BeginFrame(scene_);
  if (!scene_.EditMode())
    for (EngineSystem* system : systems_) system->PhysicsStep(scene_, dt);
  scene_.RunStart();
  scene_.RunUpdate();
  scene_.RunRoutines(dt);
  // Catches components that appeared during Update or the routines, so their Start precedes
  // LateUpdate.
  scene_.RunStart();
  scene_.RunLateUpdate();
  scene_.RunEndOfFrame();
  if (render)
    for (EngineSystem* system : systems_) system->Render(scene_);
}

void Engine::Quit() {
  scene_.RunApplicationQuit();
  scene_.Unload();
}

}  // namespace lf
