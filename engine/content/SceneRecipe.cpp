#include "engine/content/SceneRecipe.h"

#include "engine/content/ObjectBuilder.h"
#include "engine/log/Log.h"

namespace lf {

Scene::Recipe MakeSceneRecipe(const ContentSet& content) {
  return [&content](Scene& scene) {
    if (!content.scene) {
      Log::Error("SceneRecipe: no scene to load");
      return;
    }
    ProblemSink sink;
    ObjectBuilder builder(content, sink);
    builder.BuildScene(*content.scene, [&scene](std::string name) { return scene.CreateObject(std::move(name)); });
    builder.ApplyFields();
    // The load checked all of this already; anything here means the content changed since.
    for (const Problem& p : sink.Problems()) Log::Error("SceneRecipe: %s", p.Text().c_str());
  };
}

}  // namespace lf
