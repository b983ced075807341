#include "game/ui/StartScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {

void StartScreen::Awake() { Own(ListenToClicks(startButton, [this] { OnStartButtonClick(); })); }

void StartScreen::OnEnable() { Time::SetTimeScale(0.0f); }

// Time runs for a moment only: the tutorial's own enabling stops it again within this click.
void StartScreen::OnStartButtonClick() {
  Time::SetTimeScale(1.0f);
  if (GameObject* tutorial = tutorialScreen.Get()) tutorial->SetActive(true);
  gameObject().SetActive(false);
}

}  // namespace lf
