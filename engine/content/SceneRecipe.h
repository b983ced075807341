#pragma once
// SceneRecipe: the scene of a content set as a recipe the engine can run again. Inside
// Scene::Load it makes the scene file's objects in file order (an object's components, then
// its children), sets every field and resolves every reference; the Awakes follow once the
// recipe is done, as for every load. A reload runs it again from the same content.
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
