/*
 * Makes sibling names distinct, turns the live scene into JSON, loads the folder's content with
 * that text as the scene entry, and writes the file only if no problem is charged to the scene.
 * Renaming has to precede serialising, since references are saved by name. It changes the scene
 * itself, so a refused save still leaves the new names in place.
 */
#include "app/editor/SceneFile.h"

#include <filesystem>
#include <set>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentSaver.h"

namespace lf {
namespace {

// Reads the front, so the list must not be empty. Three problems give the first one's text and "
// (and 2 more)".
std::string ProblemSummary(const std::vector<const Problem*>& problems) {
  std::string text = problems.front()->Text();
  if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more)";
  return text;
}

template <class Nth>
int RenameDuplicates(size_t count, Nth nth) {
  // Every live name is collected before the first rename, so a new name cannot clash with a later
  // sibling: "A", "A", "A 2" becomes "A", "A 3", "A 2".
  std::set<std::string> taken;
  for (size_t i = 0; i < count; ++i)
    if (GameObject* o = nth(i); !o->IsDestroyPending()) taken.insert(o->Name());
  std::set<std::string> seen;
  int renamed = 0;
  for (size_t i = 0; i < count; ++i) {
    GameObject* o = nth(i);
    if (o->IsDestroyPending()) continue;
    if (seen.insert(o->Name()).second) continue;
    int n = 2;
    std::string name = o->Name() + " 2";
    while (taken.count(name)) name = o->Name() + " " + std::to_string(++n);
    taken.insert(name);
    seen.insert(name);
    o->SetName(name);
    ++renamed;
  }
  return renamed;
}

// An object about to be destroyed ends the descent, so its children keep their names too.
int RenameInTree(GameObject& object) {
  if (object.IsDestroyPending()) return 0;
  int renamed = RenameDuplicates(object.ChildCount(), [&](size_t i) { return object.Child(i); });
  for (size_t i = 0; i < object.ChildCount(); ++i) renamed += RenameInTree(*object.Child(i));
  return renamed;
}

}  // namespace

int MakeSiblingNamesUnique(Scene& scene) {
  int renamed = RenameDuplicates(scene.RootCount(), [&](size_t i) { return scene.Root(i); });
  for (size_t i = 0; i < scene.RootCount(); ++i) renamed += RenameInTree(*scene.Root(i));
  return renamed;
}

SaveOutcome SaveSceneFile(Scene& scene, const ContentSet& content, const std::string& folder) {
  int renamed = MakeSiblingNamesUnique(scene);
  Json json = SaveScene(scene, content);
  // Bytes that are not valid UTF-8 are replaced in the text; the strict handler would throw.
  std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);

  // The rest of the folder as it is on disk now, with this scene in it.
  ContentFiles files = ContentFiles::ReadFolder(folder);
  if (!files.problems.empty()) return {false, "not saved: " + files.problems.front().Text()};
  files.texts[kSceneFileName] = text;
  ContentLoad load = LoadContent(files);
  // Points into load.problems, so load must outlive it.
  std::vector<const Problem*> sceneProblems;
  size_t otherProblems = 0;
  for (const Problem& p : load.problems) {
    if (p.file == kSceneFileName)
      sceneProblems.push_back(&p);
    else
      ++otherProblems;
  }
  if (!sceneProblems.empty()) return {false, "not saved, the game would refuse this scene: " + ProblemSummary(sceneProblems)};

  std::string path = (std::filesystem::path(folder) / kSceneFileName).string();
  std::string error;
  if (!WriteContentFile(json, path, &error)) return {false, "not saved: " + error};
  std::string message = "saved " + path;
  if (renamed > 0) message += "; renamed " + std::to_string(renamed) + " object(s) to keep names apart";
  // Not the scene's doing, but the designer should know the game will not start as it is.
  if (otherProblems > 0) message += "; other content files have " + std::to_string(otherProblems) + " problem(s)";
  return {true, message};
}

}  // namespace lf
