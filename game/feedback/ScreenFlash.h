#pragma once
// ScreenFlash: a full-screen tint that flashes when the player is hit and fades out. It drives
// the Image on its object (stretch that object over the screen, above the HUD).
//
//   Awake      subscribes to PlayerTakeDamageEvent and hides the image.
//   Update     fades it in real seconds, and hides it once clear.
//   OnDestroy  unsubscribes.
#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "game/core/EventSubscriptions.h"

namespace lf {

class GameEvent;
class Image;

class ScreenFlash : public Component {
  LF_COMPONENT(ScreenFlash)
 public:
  Vec4 color{0.9f, 0.05f, 0.05f, 0.35f};  // at the flash's start
  float seconds = 0.25f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnPlayerTakeDamage(GameEvent&);

  // 1 at the flash's start, 0 when clear.
  float Strength() const { return _strength; }

 private:
  void Show();

  Image* _image = nullptr;
  float _strength = 0.0f;
  EventSubscriptions _subscriptions;
};

}  // namespace lf
