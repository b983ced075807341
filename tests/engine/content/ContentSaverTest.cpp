/*
 * Loads content from text, builds live scenes from it, saves them and checks that the result means
 * the same when loaded again. Two scenes never share object addresses, so trees are compared by
 * writing each component's fields to JSON with references turned into paths. Other tests pin the
 * exact text of saved values, what happens to references that lead nowhere, and how a file and a
 * single float are written.
 */
#include "engine/content/ContentSaver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/content/FieldWriter.h"
#include "engine/content/SceneRecipe.h"
#include "TestTypes.h"

namespace lf::test {
namespace {

const char* kLayers = R"({"layers": ["Default", "Player", "", "Enemy"]})";
const char* kAssets = R"({"material": {"Road": {"color": [0.5, 0.25, 0.125, 1]}}})";
// Gun's target is the template's own root, called Enemy after its file. In an instance the same
// reference must lead to that copy, which the scene knows as Road/Enemy 1.
const char* kEnemy = R"({"components": [{"Probe": {"speed": 1.5}}],
  "children": [{"name": "Gun", "components": [{"Probe": {"target": "Enemy", "label": "gun"}}]}]})";
// Sets every field that Probe lists. Road also refers to End and Sleeping, which stand later in
// the file, so references must work forwards as well as backwards.
const char* kScene = R"({"objects": [
  {"name": "Road", "layer": "Enemy", "position": [0.1, -2, 3.75], "rotation": [10, 20, 30], "scale": [1, 2, 1],
   "components": [
     {"Probe": {"flag": true, "count": 3, "speed": 0.1, "label": "road \"one\"", "pivot": [0.5, 0.1],
                "offset": [1, 2, 3],
                "tint": [0.2, 0.4, 0.6, 0.8], "mask": ["Player", 2, "Enemy"], "size": "Large",
                "target": "Road/End", "peer": "Road/Enemy 1/Gun#Probe", "spawn": "Enemy", "material": "Road",
                "numbers": [5, -1], "points": ["Road", null, "Sleeping"],
                "levels": [{"speed": 2, "chunks": ["Straight", "Ramp"], "boss": "Enemy"}], "level": {"speed": 4}}},
     {"Tagger": {"enabled": false, "tag": "off"}}],
   "children": [
     {"instance": "Enemy", "name": "Enemy 1", "position": [0, 0, 5], "overrides": {"Gun": {"Probe": {"label": "tuned"}}}},
     {"name": "End", "position": [0, 0, 10]}]},
  {"name": "Sleeping", "active": false, "rotation": [0, -90, 0]}
]})";

// Keep the template at index 2: SavesATemplateThatLoadsBackTheSame replaces its text by position.
FileList Files(const std::string& scene = kScene) {
  return {{"layers.json", kLayers}, {"assets.json", kAssets}, {"templates/Enemy.json", kEnemy}, {"scene.json", scene}};
}

// Names, settings, poses and fields of two trees, side by side.
void ExpectSameObjects(const GameObject& a, const GameObject& b, const WriteContext& ca, const WriteContext& cb) {
  // The recursion stacks these traces, so a failure deep in the tree prints the path of each
  // object above it.
  SCOPED_TRACE(a.Path());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Layer(), b.Layer());
  EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf());
  EXPECT_EQ(a.transform().LocalPosition(), b.transform().LocalPosition());
  EXPECT_EQ(a.transform().LocalScale(), b.transform().LocalScale());
  Quat qa = a.transform().LocalRotation(), qb = b.transform().LocalRotation();
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts. The small tolerance allows for the rounding of a trip through angles in degrees.
  EXPECT_GT(std::abs(glm::dot(qa, qb)), 1.0f - 1e-6f);
  // Stops this call on a mismatch, because the loop below indexes both objects by the count of the
  // first.
  ASSERT_EQ(a.ComponentCount(), b.ComponentCount());
  for (size_t i = 0; i < a.ComponentCount(); ++i) {
    EXPECT_STREQ(a.ComponentAt(i)->TypeName(), b.ComponentAt(i)->TypeName());
    EXPECT_EQ(a.ComponentAt(i)->Enabled(), b.ComponentAt(i)->Enabled());
    // Each side gets a writer with its own context, because a reference must become a path in its
    // own tree before the two can be equal.
    ObjectWriter wa(ca), wb(cb);
    a.ComponentAt(i)->VisitFields(wa);
    b.ComponentAt(i)->VisitFields(wb);
    EXPECT_EQ(wa.Take(), wb.Take());
  }
  ASSERT_EQ(a.ChildCount(), b.ChildCount());
  for (size_t i = 0; i < a.ChildCount(); ++i) ExpectSameObjects(*a.Child(i), *b.Child(i), ca, cb);
}

// Names an object by its path and a component by its object's path plus its type, as in Road/Enemy
// 1/Gun#Probe, the form the scene file uses.
WriteContext PathsIn(const ContentSet& content) {
  return {content, [](const Object& o) -> std::optional<std::string> {
            if (auto* g = dynamic_cast<const GameObject*>(&o)) return g->Path();
            auto* c = dynamic_cast<const Component*>(&o);
            return c->gameObject().Path() + "#" + c->TypeName();
          }};
}

TEST(ContentSaver, LoadSaveLoadGivesTheSameObjects) {
  ContentLoad first = LoadOk(Files());
  Scene a;
  a.Load(MakeSceneRecipe(*first.content));
  Json saved = SaveScene(a, *first.content);

  // The second load reads the saved text in place of kScene, so whatever the saver drops or
  // changes is different in b.
  ContentLoad second = LoadOk(Files(saved.dump(2)));
  Scene b;
  b.Load(MakeSceneRecipe(*second.content));
  ASSERT_EQ(a.RootCount(), b.RootCount());
  for (size_t i = 0; i < a.RootCount(); ++i)
    ExpectSameObjects(*a.Root(i), *b.Root(i), PathsIn(*first.content), PathsIn(*second.content));
  // And saving again writes the same file.
  EXPECT_EQ(SaveScene(b, *second.content), saved);
}

TEST(ContentSaver, WritesValuesTheWayADesignerWouldType) {
  ContentLoad load = LoadOk(Files());
  Scene scene;
  scene.Load(MakeSceneRecipe(*load.content));
  Json saved = SaveScene(scene, *load.content);
  const Json& road = saved["objects"][0];
  EXPECT_EQ(road["layer"], "Enemy");
  // Compares text and not numbers: 0.1f merely widened to double would print as
  // 0.10000000149011612.
  EXPECT_EQ(road["position"].dump(), "[0.1,-2.0,3.75]");
  EXPECT_EQ(road["rotation"].dump(), "[10.0,20.0,30.0]");
  // The angle must keep the form it was typed in, -90 and not the equal turn of 270.
  EXPECT_EQ(saved["objects"][1]["rotation"].dump(), "[0.0,-90.0,0.0]");
  EXPECT_EQ(saved["objects"][1]["active"], false);
  EXPECT_FALSE(saved["objects"][1].contains("position"));  // defaults are left out
  const Json& probe = road["components"][0]["Probe"];
  EXPECT_EQ(probe["speed"].dump(), "0.1");
  EXPECT_EQ(probe["pivot"].dump(), "[0.5,0.1]");
  EXPECT_EQ(probe["mask"].dump(), R"(["Player",2,"Enemy"])");
  EXPECT_EQ(probe["size"], "Large");
  EXPECT_EQ(probe["target"], "Road/End");
  EXPECT_EQ(probe["peer"], "Road/Enemy 1/Gun#Probe");
  EXPECT_EQ(probe["points"].dump(), R"(["Road",null,"Sleeping"])");
  EXPECT_EQ(probe["material"], "Road");
  EXPECT_EQ(probe["levels"][0]["boss"], "Enemy");
  EXPECT_EQ(road["components"][1]["Tagger"].dump(), R"({"enabled":false,"tag":"off"})");
  // An instance is written out in full, with its overrides applied and its paths from the scene.
  const Json& gun = road["children"][0]["children"][0];
  EXPECT_EQ(gun["components"][0]["Probe"]["label"], "tuned");
  EXPECT_EQ(gun["components"][0]["Probe"]["target"], "Road/Enemy 1");
}

TEST(ContentSaver, WritesReferencesToDestroyedOrOutsideObjectsAsNull) {
  ContentLoad load = LoadOk(Files());
  Scene scene;
  scene.Load(MakeSceneRecipe(*load.content));
  Probe* probe = scene.Find("Road")->GetComponent<Probe>();
  // Road's target pointed at End. The probe sits on Road itself, so the pointer taken above stays
  // valid after this.
  scene.DestroyImmediate(scene.Find("Road/End"));
  // Points peer at the Probe on the template's root, a real component that belongs to no place in
  // this scene. The cast is there only because FindTemplate gives a const object.
  probe->peer = const_cast<GameObject*>(load.content->FindTemplate("Enemy"))->GetComponent<Probe>();
  Json saved = SaveScene(scene, *load.content);
  EXPECT_TRUE(saved["objects"][0]["components"][0]["Probe"]["target"].is_null());
  EXPECT_TRUE(saved["objects"][0]["components"][0]["Probe"]["peer"].is_null());
}

TEST(ContentSaver, SavesATemplateThatLoadsBackTheSame) {
  ContentLoad first = LoadOk(Files());
  Json saved = SaveTemplate(*first.content->FindTemplate("Enemy"), *first.content);
  // In a template file paths start at the template's root, so the reference reads Enemy and not a
  // path from a scene.
  EXPECT_EQ(saved["children"][0]["components"][0]["Probe"]["target"], "Enemy");
  FileList files = Files();
  files[2].second = saved.dump();
  ContentLoad second = LoadOk(files);
  EXPECT_EQ(SaveTemplate(*second.content->FindTemplate("Enemy"), *second.content), saved);
}

TEST(ContentSaver, WritesAFileWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("lanefire_saver_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "scene.json").string();
  std::string error;
  ASSERT_TRUE(WriteContentFile(Json::object({{"objects", Json::array()}}), path, &error)) << error;
  std::ifstream in(path);
  EXPECT_EQ(Json::parse(in), Json::object({{"objects", Json::array()}}));
  // No temporary file may stay beside the finished one.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // The folder "missing" is never created, so this write has to fail, return false and give a
  // reason.
  EXPECT_FALSE(WriteContentFile(Json::object(), (dir / "missing" / "scene.json").string(), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  fs::remove_all(dir);
}

TEST(FieldWriter, WritesTheShortestFloatThatReadsBack) {
  EXPECT_EQ(FloatJson(0.1f).dump(), "0.1");
  // The sign of a negative zero is dropped.
  EXPECT_EQ(FloatJson(-0.0f).dump(), "0.0");
  EXPECT_EQ(FloatJson(1e-8f).dump(), "1e-08");
  // The JSON number is a double, so the promise is only that casting it back gives the same float.
  EXPECT_EQ(static_cast<float>(FloatJson(3.14159274f).get<double>()), 3.14159274f);
  // JSON has no way to write infinity, so it becomes null.
  EXPECT_TRUE(FloatJson(std::numeric_limits<float>::infinity()).is_null());
}

}  // namespace
}  // namespace lf::test
