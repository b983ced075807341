/*
 * Steps the stored level and reloads the scene. Both steps write and save the number before they
 * ask for the reload.
 */
#include "game/core/SceneLoader.h"

#include "engine/math/Saturating.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/core/SaveKeys.h"

namespace lf {

void SceneLoader::ReloadLevel() { ReloadScene(); }

void SceneLoader::LoadNextLevel() {
  int n = Store::GetInt(SaveKeys::Level, 1);
  Store::SetInt(SaveKeys::Level, SaturatingIncrement(n));
  Store::Save();
  ReloadLevel();
}

void SceneLoader::LoadPreviousLevel() {
  int n = Store::GetInt(SaveKeys::Level, 1);
  // Stops the countdown at 1: a stored 2 becomes 1, and 1 stays.
  if (n < 2) return;
  Store::SetInt(SaveKeys::Level, n - 1);
  Store::Save();
  ReloadLevel();
}

}  // namespace lf
