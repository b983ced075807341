/*
 * Ties the restart button to a scene reload from Awake until the component is destroyed.
 */
#include "game/ui/LoseScreen.h"

#include "game/core/SceneLoader.h"

namespace lf {

void LoseScreen::Awake() { _buttons.Add(restartButton, [this] { OnRestartButtonClick(); }); }

void LoseScreen::OnDestroy() { _buttons.RemoveAll(); }

void LoseScreen::OnRestartButtonClick() { SceneLoader::ReloadLevel(); }

}  // namespace lf
