/*
 * Freezes the game until a pointer press; Update has to run at time scale 0 to notice it.
 */
#include "game/ui/TutorialController.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {

void TutorialController::OnEnable() { Time::SetTimeScale(0.0f); }

void TutorialController::Update() {
  if (!Input::Primary().WentDown()) return;
  Time::SetTimeScale(1.0f);
  gameObject().SetActive(false);
}

}  // namespace lf
