#include "game/ui/LoseScreen.h"

#include "game/core/SceneLoader.h"

namespace lf {

void LoseScreen::Awake() {
  if (Button* button = restartButton.Get()) _listener = button->onClick.AddListener([this] { OnRestartButtonClick(); });
}

void LoseScreen::OnDestroy() {
  if (Button* button = restartButton.Get()) button->onClick.RemoveListener(_listener);
}

void LoseScreen::OnRestartButtonClick() { SceneLoader::ReloadLevel(); }

}  // namespace lf
