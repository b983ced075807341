/*
 * Shows the start panel at most once per store, and the lose panel on each game-over event.
 */
#include "game/ui/UIManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/SaveKeys.h"

namespace lf {

void UIManager::Awake() { Own(EventManager::AddListener<GameOverEvent, &UIManager::OnGameOver>(this)); }

void UIManager::Start() {
  // A missing key reads as 1, so an empty store counts as a first launch.
  if (Store::GetInt(SaveKeys::FirstLaunch, 1) != 1) return;
  if (GameObject* panel = startScreen.Get()) panel->SetActive(true);
  Store::SetInt(SaveKeys::FirstLaunch, 0);
  // Only logged, since the panel is already up.
  if (!Store::Save()) Log::Warning("UIManager: the store could not be saved after the start screen");
}

void UIManager::OnGameOver(GameOverEvent&) {
  if (GameObject* panel = loseScreen.Get()) panel->SetActive(true);
}

}  // namespace lf
