#pragma once
// Engine: one scene and the frame loop over it, in this order each frame:
//   1 input  2 physics  3 Start  4 Update  5 routines  6 Start, LateUpdate  7 destroy, reload
//   8 render
// Headless runs call Frame with a fixed dt; the window loop calls it with the real frame time.
#include <vector>

#include "engine/scene/EngineSystem.h"
#include "engine/scene/Scene.h"

namespace lf {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Scene& scene() { return scene_; }

  // Systems are called in the order added; the engine does not own them.
  void AddSystem(EngineSystem* system) { systems_.push_back(system); }
  void RemoveSystem(EngineSystem* system);

  // Runs one frame of `unscaledSeconds`; `render` runs step 8.
  void Frame(float unscaledSeconds, bool render = false);
  // Application quit: OnApplicationQuit on every component, then teardown of the scene.
  void Quit();

 private:
  std::vector<EngineSystem*> systems_;  // before scene_: the scene's teardown still calls them
  Scene scene_;
};

}  // namespace lf
