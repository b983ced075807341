#include "game/ui/LoseScreen.h"

#include "game/core/SceneLoader.h"

namespace lf {

void LoseScreen::Awake() { Own(ListenToClicks(restartButton, [this] { OnRestartButtonClick(); })); }

void LoseScreen::OnRestartButtonClick() { SceneLoader::ReloadLevel(); }

}  // namespace lf
