#pragma once
// SceneRecipe: the scene of a content set as a recipe the engine can run again. Its first run
// builds the scene file's objects once, dormant, in file order (an object's components, then
// its children), setting every field and resolving every reference; each run then copies
// them into the scene (Scene::InstantiateRoots) in the order they were made, and the Awakes
// follow once the recipe is done, as for every load. A reload copies the same objects again.
//
//   ContentLoad load = LoadContent("content");
//   if (!load.Ok()) { ...report load.problems, do not start... }
//   engine.scene().Load(MakeSceneRecipe(*load.content));
#include "engine/content/ContentSet.h"
#include "engine/scene/Scene.h"

namespace lf {

// `content` must come from a load without problems and outlive the scene.
Scene::Recipe MakeSceneRecipe(const ContentSet& content);

}  // namespace lf
