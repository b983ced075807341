#include "game/ui/TutorialController.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {

void TutorialController::OnEnable() {
  Time::SetTimeScale(0.0f);
  _shownInFrame = Time::FrameCount();
}

void TutorialController::Update() {
  const Keyboard& keys = Input::Keys();
  // The keys that press a button let a player without a pointer begin too; not the press
  // that pressed the start button and so showed this panel, in this same frame.
  bool keyPressed = Time::FrameCount() != _shownInFrame && (keys.WentDown(Key::Space) || keys.WentDown(Key::Enter));
  if (!Input::Primary().WentDown() && !keyPressed) return;
  Time::SetTimeScale(1.0f);
  gameObject().SetActive(false);
}

}  // namespace lf
