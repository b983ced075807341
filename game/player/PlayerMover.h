#pragma once
// PlayerMover: strafes the player's character by the finger's drag and keeps it on the ground
// with a constant fall speed, through the character controller on its object. The sideways
// step follows the drag whatever the frame rate; only the fall is scaled by frame time. A
// step that would leave the band of movementBorder around x = 0 is dropped whole.
//
//   Awake      finds the CharacterController and PlayerInputManager on its object; subscribes
//              to GameOverEvent.
//   Update     one step, until game over; afterwards it neither strafes nor falls.
#include "engine/scene/Component.h"

namespace lf {

class CharacterController;
class GameOverEvent;
class PlayerInputManager;

class PlayerMover : public Component {
  LF_COMPONENT(PlayerMover)
 public:
  float strafeSpeed = 10.0f;    // world units for a drag across the whole view
  float movementBorder = 3.0f;  // largest distance from x = 0, either side
  float gravityForce = 10.0f;   // fall speed, units per second

  void VisitFields(FieldVisitor& v) override {
    Field(v, "strafeSpeed", strafeSpeed);
    Field(v, "movementBorder", movementBorder);
    Field(v, "gravityForce", gravityForce);
  }

  void Awake() override;
  void Update() override;

  void OnGameOver(GameOverEvent& obj);

  bool IsActive() const { return _isActive; }

 private:
  CharacterController* _cc = nullptr;
  PlayerInputManager* _inputManager = nullptr;
  float _newX = 0.0f;
  bool _isActive = true;
};

}  // namespace lf
