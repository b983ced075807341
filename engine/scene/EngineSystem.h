#pragma once
// EngineSystem: a platform piece (input, physics, renderer) that the frame loop calls at its
// step of the frame. Each hook is optional.
//
//   BeginFrame    step 1: read window events, update the pointer.
//   PhysicsStep   step 2: colliders follow their objects; trigger entries and exits go out.
//   Render        step 8 (windowed only): world, then UI.
//   SceneUnloading  before a load, reload or shutdown tears the scene down.
namespace lf {

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame(Scene&) {}
  virtual void PhysicsStep(Scene&, float /*dt*/) {}
  virtual void Render(Scene&) {}
  virtual void SceneUnloading(Scene&) {}
};

}  // namespace lf
