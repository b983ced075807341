#include "engine/content/SceneRecipe.h"

#include <memory>
#include <vector>

#include "engine/content/ObjectBuilder.h"
#include "engine/log/Log.h"

namespace lf {
namespace {

// The scene file built once, dormant, with the order its components were made in: every load
// after the first copies it instead of reading the content again, which a restart would
// otherwise pay for in the middle of play.
struct ScenePrototype {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<const GameObject*> rootList;
  std::vector<const Component*> creationOrder;
  bool built = false;

  void Build(const ContentSet& content) {
    built = true;
    ProblemSink sink;
    ObjectBuilder builder(content, sink);
    builder.BuildScene(*content.scene, [this](std::string name) {
      roots.push_back(GameObject::CreateDetached(std::move(name)));
      return roots.back().get();
    });
    builder.ApplyFields();
    // The load checked all of this already; anything here means the content changed since.
    for (const Problem& p : sink.Problems()) Log::Error("SceneRecipe: %s", p.Text().c_str());
    for (const auto& root : roots) rootList.push_back(root.get());
    for (const ObjectBuilder::Item& item : builder.Items())
      if (item.component) creationOrder.push_back(item.component);
  }
};

}  // namespace

Scene::Recipe MakeSceneRecipe(const ContentSet& content) {
  auto prototype = std::make_shared<ScenePrototype>();
  return [&content, prototype](Scene& scene) {
    if (!content.scene) {
      Log::Error("SceneRecipe: no scene to load");
      return;
    }
    if (!prototype->built) prototype->Build(content);
    scene.InstantiateRoots(prototype->rootList, prototype->creationOrder);
  };
}

}  // namespace lf
