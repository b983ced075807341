#pragma once
// SceneFile: the editor's Save. It writes what the scene holds now back to the content
// folder's scene file, but first loads the folder as the game would, with the new scene in
// place of the old, and writes nothing when that load finds a problem in the scene: a save
// must never leave a scene the game refuses to start with. The file is replaced through a
// temporary file and a rename, so a failed write keeps the old one whole.
//
// References are saved as paths of names, so siblings need different names; objects made
// while editing (a chunk preview lays many copies of one template side by side) often share
// one. Before writing, every later sibling of a name already taken is renamed "Name 2",
// "Name 3" ..., in the scene itself, so that what is shown is what is saved.
#include <string>

#include "engine/content/ContentSet.h"
#include "engine/scene/Scene.h"

namespace lf {

struct SaveOutcome {
  bool ok = false;
  std::string message;  // one line for the status bar: what was written, or why not
};

inline constexpr const char* kSceneFileName = "scene.json";

SaveOutcome SaveSceneFile(Scene& scene, const ContentSet& content, const std::string& folder);

// Gives siblings (and the scene's roots) different names as described above; returns how many
// objects were renamed. Objects about to be destroyed are not saved and are left alone.
int MakeSiblingNamesUnique(Scene& scene);

}  // namespace lf
