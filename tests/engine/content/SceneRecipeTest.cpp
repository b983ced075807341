/*
 * Builds live scenes from loaded content and checks the order of creation, the settings of objects
 * and where references lead. The fixture loads one scene text and leaves it to each test to turn
 * it into a recipe and load that. Tagger components make order visible in two ways: the tags found
 * by walking the scene, and the log each Tagger writes when it awakes. The last test loads its own
 * small gate content to show which file a path belongs to.
 */
#include "engine/content/SceneRecipe.h"

#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/scene/Scene.h"

namespace lf::test {
namespace {

const char* kTemplate = R"({
  "name": "Pair",
  "components": [{"Tagger": {"tag": "pair"}}],
  "children": [{"name": "Inner", "components": [{"Tagger": {"tag": "pair/inner"}}]}]
})";

// Tags name the place in the file; creation order must follow them top to bottom.
const char* kScene = R"({"objects": [
  {"name": "One", "components": [{"Tagger": {"tag": "1"}}, {"Tagger": {"tag": "1b"}}],
   "children": [{"name": "Kid", "components": [{"Tagger": {"tag": "1/kid"}}]}]},
  {"instance": "Pair", "name": "Two", "components": [{"Tagger": {"tag": "2 extra"}}],
   "children": [{"name": "Added", "components": [{"Tagger": {"tag": "2/added"}}]}],
   "overrides": {"Inner": {"Tagger": {"tag": "2/inner"}}}},
  {"name": "Three", "layer": "Player", "active": true, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"Tagger": {"tag": "3"}}, {"Probe": {"target": "One/Kid", "peer": "Three", "spawn": "Pair"}}]},
  {"name": "Sleeping", "active": false, "components": [{"Tagger": {"tag": "asleep"}}]}
]})";

class SceneRecipeTest : public testing::Test {
 protected:
  void SetUp() override {
    load_ = LoadOk({{"layers.json", R"({"layers": ["Default", "Player"]})"},
                    {"templates/Pair.json", kTemplate},
                    {"scene.json", kScene}});
    // The log is shared by the whole program, so it is emptied after the content load; what it
    // holds later comes from the scene under test.
    Tagger::Awakened().clear();
  }
  // Reads the tags as they are now and includes components on inactive objects, while the Awake
  // log keeps each tag as it was at that moment.
  std::vector<std::string> TagsInComponentOrder() const {
    std::vector<std::string> tags;
    for (Component* c : scene_.Components())
      if (auto* t = dynamic_cast<Tagger*>(c)) tags.push_back(t->tag);
    return tags;
  }

  // Declared before scene_ and so destroyed after it: the templates the scene refers to outlive
  // the scene.
  ContentLoad load_;
  Scene scene_;
};

TEST_F(SceneRecipeTest, CreatesObjectsInFileOrder) {
  scene_.Load(MakeSceneRecipe(*load_.content));
  // For the instance Two, the template's whole tree comes first (pair, 2/inner), then what the
  // scene adds to it (2 extra, 2/added). So a component added to the root comes after the
  // template's child.
  std::vector<std::string> fileOrder = {"1", "1b", "1/kid", "pair", "2/inner", "2 extra", "2/added", "3", "asleep"};
  EXPECT_EQ(TagsInComponentOrder(), fileOrder);
  // Awake runs after every field is set (the override is already in), in the same order; the
  // inactive object sleeps on.
  fileOrder.pop_back();
  EXPECT_EQ(Tagger::Awakened(), fileOrder);
  ASSERT_EQ(scene_.RootCount(), 4u);
  // The name given in the scene wins over the template's own name, Pair.
  EXPECT_EQ(scene_.Root(1)->Name(), "Two");
}

TEST_F(SceneRecipeTest, SetsObjectSettingsAndResolvesReferencesInTheLiveScene) {
  scene_.Load(MakeSceneRecipe(*load_.content));
  GameObject* three = scene_.Find("Three");
  ASSERT_TRUE(three);
  // Player is the second entry in layers.json, so its number is 1.
  EXPECT_EQ(three->Layer(), 1);
  EXPECT_EQ(three->transform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(three->transform().LocalScale(), Vec3(2.0f));
  Vec3 forward = three->transform().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 1e-5f);  // yaw 90: +z turns to +x
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  Probe* probe = three->GetComponent<Probe>();
  EXPECT_EQ(probe->target.Get(), scene_.Find("One/Kid"));
  // The file says only "Three", without a #Probe; the type of the reference picks the component on
  // that object.
  EXPECT_EQ(probe->peer.Get(), probe);
  // A template reference stays on the loaded content's own object, not on the copy called Two.
  EXPECT_EQ(probe->spawn.Get(), load_.content->FindTemplate("Pair"));
  EXPECT_FALSE(scene_.Find("Sleeping")->ActiveSelf());
  EXPECT_EQ(scene_.Find("Two/Inner")->GetComponent<Tagger>()->tag, "2/inner");
}

TEST_F(SceneRecipeTest, AReloadBuildsTheSameSceneAgain) {
  scene_.Load(MakeSceneRecipe(*load_.content));
  std::vector<std::string> first = TagsInComponentOrder();
  // A change that is in no file: it has to be gone after the reload, which shows that the scene is
  // rebuilt from the recipe and not from its live state.
  scene_.Find("One")->GetComponent<Tagger>()->tag = "changed at run time";
  scene_.RequestReload();
  // RequestReload only asks for the reload; it is carried out here, at the end of the frame.
  scene_.RunEndOfFrame();
  EXPECT_EQ(TagsInComponentOrder(), first);
  // Looks up both objects afresh, because pointers from before the reload belong to the old scene.
  EXPECT_EQ(scene_.Find("Three")->GetComponent<Probe>()->target.Get(), scene_.Find("One/Kid"));
}

TEST(SceneRecipe, OverridesResolvePathsInTheFileTheyAreWrittenIn) {
  ContentLoad load = LoadOk({{"templates/Gate.json", R"({"components": [{"Probe": {"target": "Gate/Post"}}],
                                                         "children": [{"name": "Post"}]})"},
                             {"scene.json", R"({"objects": [
                                {"name": "Goal"},
                                {"instance": "Gate", "name": "Left", "overrides": {".": {"Probe": {"peer": "Right#Probe"}}}},
                                {"instance": "Gate", "name": "Right", "overrides": {".": {"Probe": {"target": "Goal"}}}}]})"}});
  // Left refers to Right, which stands later in the file, so the reference can be set only once
  // both instances exist. Each instance also has a Post of its own, so the template's path must
  // not lead to the other copy.
  Scene scene;
  scene.Load(MakeSceneRecipe(*load.content));
  Probe* left = scene.Find("Left")->GetComponent<Probe>();
  Probe* right = scene.Find("Right")->GetComponent<Probe>();
  EXPECT_EQ(left->target.Get(), scene.Find("Left/Post"));  // the template's own path, in its copy
  EXPECT_EQ(left->peer.Get(), right);                     // the scene's path, across instances
  EXPECT_EQ(right->target.Get(), scene.Find("Goal"));
}

}  // namespace
}  // namespace lf::test
