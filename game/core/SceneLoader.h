#pragma once
// SceneLoader: reloads the one game scene; a new run is always a reload. The two level steps
// are for controls placed in the scene (no game code calls them).
namespace lf {

class SceneLoader {
 public:
  SceneLoader() = delete;

  // Reloads the active scene at the end of this frame.
  static void ReloadLevel();
  // Stored "Level" + 1 (absent counts as 1), saved, then a reload.
  static void LoadNextLevel();
  // Stored "Level" - 1, saved, then a reload; with "Level" absent or below 2 nothing happens.
  static void LoadPreviousLevel();
};

}  // namespace lf
