#pragma once
// PlayerInputManager: samples the primary pointer's horizontal viewport position every frame
// and hands out the distance dragged since it was last asked. Each piece of finger travel is
// handed out once, whichever of it and its reader runs first in a frame. The arrow keys and
// A/D drag too, at keyViewportPerSecond of the view's width per second of scaled time (so
// they stand still with the world, unlike a finger), and the player's drag sensitivity
// scales both.
//
//   Awake   looks up the scene's main camera (again on first use if none is enabled yet).
//   Update  a new press moves both ends of the drag to the press point; a held pointer moves
//           its far end. Nothing happens on release. Held strafe keys add their travel.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class PlayerInputManager : public Component {
  LF_COMPONENT(PlayerInputManager)
 public:
  // About a thumb's quick swipe across most of the screen in a second.
  float keyViewportPerSecond = 1.2f;

  void VisitFields(FieldVisitor& v) override { Field(v, "keyViewportPerSecond", keyViewportPerSecond); }

  void Awake() override;
  void Update() override;

  // Viewport x travelled since the last call, finger and keys, times the drag sensitivity; a
  // second call in the same frame returns 0.
  float GetTouchDelta();

 private:
  Camera* MainCamera();
  float ViewportX(const Camera& camera) const;

  Ref<Camera> _mainCamera;
  float _newTouchViewportX = 0.0f;
  float _oldTouchViewportX = 0.0f;
  float _keyTravel = 0.0f;
  bool _missingCameraLogged = false;
};

}  // namespace lf
