#pragma once
// CameraShake: shakes the picture of the camera on its object when something explodes. Each
// explosion adds to a shake level that is capped at 1 and wears off; the camera's drawn view
// moves by up to maxOffset units, growing with the square of the level, so small bangs stay
// small. Only the picture moves (Camera::SetRenderOffset): the camera's pose, and everything
// the game computes from it, stays put. Off while the player has "reduced motion" on.
//
//   Awake      becomes the shake that Add feeds, subscribes, and reads the setting.
//   LateUpdate wears the level off in real seconds (a pause does not keep the camera shaking)
//              and moves the picture.
//   OnDestroy  puts the picture back.
#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace lf {

class Camera;
class GameEvent;

class CameraShake : public Component {
  LF_COMPONENT(CameraShake)
 public:
  float maxOffset = 0.35f;       // units, at the full level
  float recovery = 1.5f;         // level lost per second
  float bossDeathShake = 1.0f;   // level the boss's death adds

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OnBossDeath(GameEvent&) { AddLevel(bossDeathShake); }
  void OnSettingsChanged(GameEvent&);

  // Adds to the shake of the camera in the scene, if there is one.
  static void Add(float level);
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
  static inline CameraShake* s_current = nullptr;
};

}  // namespace lf
