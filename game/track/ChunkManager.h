#pragma once
// ChunkManager: the world speed that every chunk row scrolls at, from a base speed and two
// factors (water and game over slow it, the speed booster speeds it up). One per scene
// (found with Scene::One).
//
//   Awake   subscribes, and announces the base speed to the components created before it.
//   OnEnable / OnDisable  become and stop being the scene's manager, the one movers follow.
//   Update  takes the speed the chunks move at in this frame's LateUpdate. A change raised
//           during that pass (a shot that ends the run) then reaches every chunk from the next
//           frame on, and the rows stay joined.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class SlowDownEvent;
class GameOverEvent;
class BoosterSpeedCollectEvent;

class ChunkManager : public Component {
  LF_COMPONENT(ChunkManager)
 public:
  float speed = 12.0f;          // base world speed, units per second
  float slowDownEffect = 0.5f;  // factor while in water
  float speedUpEffect = 1.5f;   // factor while the speed booster runs

  void VisitFields(FieldVisitor& v) override {
    Field(v, "speed", speed);
    Field(v, "slowDownEffect", slowDownEffect);
    Field(v, "speedUpEffect", speedUpEffect);
  }

  // World speed in units per second, as of now.
  float Speed() const { return speed * _slowDownSpeedModifier * _speedUpModifier; }
  // The speed the chunks move at in this frame: Speed() as of this manager's Update (before
  // its first Update, as of now).
  float FrameSpeed() const { return _frameSpeed < 0.0f ? Speed() : _frameSpeed; }
  float SlowDownSpeedModifier() const { return _slowDownSpeedModifier; }
  float SpeedUpModifier() const { return _speedUpModifier; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  ~ChunkManager() override;

  void OnSlowDown(SlowDownEvent& obj);
  void OnSpeedBoosterPickUp(BoosterSpeedCollectEvent& obj);
  void OnGameOver(GameOverEvent& obj);

 private:
  float _slowDownSpeedModifier = 1.0f;
  float _speedUpModifier = 1.0f;
  float _frameSpeed = -1.0f;  // below 0 until the first Update
};

}  // namespace lf
