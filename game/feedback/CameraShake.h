#pragma once
// CameraShake: shakes the picture of the camera on its object when something explodes. Each
// explosion adds to a shake level that is capped at 1 and wears off; the camera's drawn view
// moves by up to maxOffset units, growing with the square of the level, so small bangs stay
// small. Only the picture moves (Camera::SetRenderOffset): the camera's pose, and everything
// the game computes from it, stays put. Off while the player has "reduced motion" on.
//
//   Awake      subscribes, and reads the setting.
//   OnEnable / OnDisable  become and stop being the scene's shake, the one Add feeds.
//   LateUpdate wears the level off in real seconds (a pause does not keep the camera shaking)
//              and moves the picture.
//   OnDestroy  puts the picture back.
#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class Camera;
class GameEvent;
class Scene;

class CameraShake : public Component {
  LF_COMPONENT(CameraShake)
 public:
  float maxOffset = 0.35f;       // units, at the full level
  float recovery = 1.5f;         // level lost per second
  float bossDeathShake = 1.0f;   // level the boss's death adds

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~CameraShake() override;

  void OnBossDeath(GameEvent&) { AddLevel(bossDeathShake); }
  void OnSettingsChanged(GameEvent&);

  // Adds to the shake of the camera in `scene`, if there is one.
  static void Add(const Scene& scene, float level);
  void AddLevel(float level);

  float Level() const { return _level; }
  Vec3 Offset() const { return _offset; }

 private:
  float NextJitter();

  Camera* _camera = nullptr;
  float _level = 0.0f;
  Vec3 _offset{0.0f};
  bool _reducedMotion = false;
  uint32_t _jitter = 0x9E3779B9u;  // its own generator: the game's random sequence stays the same
};

}  // namespace lf
