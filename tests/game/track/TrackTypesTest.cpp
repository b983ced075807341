/*
 * Checks a small road content, held as JSON texts, against the rules for the track components and
 * compares the problems reported. One test wants the base content to give an empty report. The
 * other damages that content by one text replacement per case and wants a message about the
 * damaged part. The replacements match the base texts letter by letter, so the base content and
 * the case table have to be changed together.
 */
#include "game/track/TrackTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTypes.h"
#include "support/ContentTexts.h"

namespace lf::test {
namespace {

// A small valid road: two chunk templates, three ambiences, a placer with two levels.
ContentTexts ValidContent() {
  // The name is also the root of the paths to Begin and End. std::to_string writes a float with
  // six decimals, so 20 becomes "20.000000", the text that the case with the end behind begin
  // looks for. Deep sits under End to give another case a begin that exists in the template but is
  // no direct child.
  auto chunk = [](const std::string& name, float length) {
    return R"({"name": ")" + name + R"(", "components": [{"Chunk": {"begin": ")" + name + R"(/Begin", "end": ")" +
           name + R"(/End"}}, {"ChunkMover": {}}], "children": [{"name": "Begin"}, {"name": "End", "position": [0, 0, )" +
           std::to_string(length) + R"(], "children": [{"name": "Deep"}]}]})";
  };
  // The distances sit inside the limits with room to break them. Two chunks of 20 make a level of
  // 40, above the 30 units the rule names, while one chunk gives just 20. The cut at z = 10 lies
  // between the despawn point at -20 and the spawn point at 30. The two levels differ in length so
  // that a replacement can pick out one of them.
  return {
      {"templates/Road.json", chunk("Road", 20)},
      {"templates/Decor.json", chunk("Decor", 20)},
      {"assets.json", R"({"material": {"Sky": {}, "Asphalt": {}, "Kerb": {}}, "mesh": {"Ground": {"shape": "Plane"}}})"},
      {"scene.json", R"({"objects": [
        {"name": "Spawn", "position": [0, 0, 30]},
        {"name": "Despawn", "position": [0, 0, -20]},
        {"instance": "Road", "name": "First"},
        {"name": "Track", "components": [
          {"ChunkManager": {}},
          {"InfiniteChunkPlacer": {"chunkPrefab": "Road", "checkPointChunkPrefab": "Road", "endChunk": "Road",
            "firstPrefab": ["First"], "chunkParent": "Track", "spawnPoint": "Spawn", "despawnPoint": "Despawn", "nextLevelStartZ": 10,
            "levels": [{"chunks": ["Road", "Road"]}, {"chunks": ["Road", "Road", "Road"]}]}}]},
        {"name": "World", "components": [{"AmbienceManager": {"skyboxMaterials": ["Sky", "Sky", "Sky"]}}]},
        {"name": "Decor", "components": [{"AmbienceChunkPlacer": {"chunkPrefabs": ["Decor", "Decor", "Decor"],
          "chunkParent": "Decor", "spawnPoint": "Spawn", "despawnPoint": "Despawn", "ambienceManager": "World"}}]},
        {"name": "Plane", "components": [{"MeshRenderer": {"mesh": "Ground"}}, {"PlaneController": {
          "roadMaterials": ["Asphalt", "Asphalt", "Asphalt"], "borderMaterials": ["Kerb", "Kerb", "Kerb"]}}]}
      ]})"},
  };
}

class TrackTypesTest : public ::testing::Test {
 protected:
  // Runs ahead of the suite's first test, because the content refers to component types by name
  // and these need to be registered before it is checked.
  static void SetUpTestSuite() {
    RegisterRenderTypes();
    RegisterTrackTypes();
  }
};

// Keeps the cases below meaningful: with a problem already in the base content, a report could no
// longer be put down to a case's own edit.
TEST_F(TrackTypesTest, ValidRoadHasNoProblems) { EXPECT_EQ(ProblemsOf(ValidContent()), ""); }

TEST_F(TrackTypesTest, RulesNameTheBrokenField) {
  // A case holds its label, the text to edit, the piece to find, its replacement and a part of the
  // expected message. Removed components take their comma along so that the JSON still parses. The
  // preview case inserts a whole object ahead of Plane and makes the first chunk its own parent
  // object, which the rule counts as holding it.
  const BrokenContent cases[] = {
      {"one level", "scene.json", R"(, {"chunks": ["Road", "Road", "Road"]}])", "]",
       "InfiniteChunkPlacer.levels: expected at least two levels"},
      {"no first chunk", "scene.json", R"("firstPrefab": ["First"])", R"("firstPrefab": [])",
       "InfiniteChunkPlacer.firstPrefab: expected at least one chunk"},
      {"level shorter than the road ahead", "scene.json", R"({"chunks": ["Road", "Road"]})", R"({"chunks": ["Road"]})",
       "InfiniteChunkPlacer.levels[0]: expected a level longer than the 30 units"},
      {"chunk without a mover", "templates/Road.json", R"(, {"ChunkMover": {}})", "",
       "expected a chunk template with a ChunkMover"},
      {"end behind begin", "templates/Road.json", "[0, 0, 20.000000]", "[0, 0, -5]",
       "expected the end of \"Road\" to lie ahead (+z) of its begin"},
      {"two skies", "scene.json", R"(["Sky", "Sky", "Sky"])", R"(["Sky", "Sky"])",
       "AmbienceManager.skyboxMaterials: expected one entry per ambience (3), found 2"},
      {"four decor chunks", "scene.json", R"(["Decor", "Decor", "Decor"])", R"(["Decor", "Decor", "Decor", "Decor"])",
       "AmbienceChunkPlacer.chunkPrefabs: expected one entry per ambience (3), found 4"},
      {"one border", "scene.json", R"(["Kerb", "Kerb", "Kerb"])", R"(["Kerb"])",
       "PlaneController.borderMaterials: expected one entry per ambience (3), found 1"},
      {"two roads", "scene.json", R"(["Asphalt", "Asphalt", "Asphalt"])", R"(["Asphalt", "Asphalt"])",
       "PlaneController.roadMaterials: expected one entry per ambience (3), found 2"},
      {"plane without a renderer", "scene.json", R"({"MeshRenderer": {"mesh": "Ground"}}, )", "",
       "expected a MeshRenderer on the road plane's object"},
      {"template without a chunk", "templates/Decor.json", R"({"Chunk": {"begin": "Decor/Begin", "end": "Decor/End"}}, )", "",
       "expected a chunk template with a Chunk on its root"},
      {"begin not a direct child", "templates/Road.json", R"("begin": "Road/Begin")", R"("begin": "Road/End/Deep")",
       "expected the begin of \"Road\" to be a direct child"},
      {"cut behind the despawn point", "scene.json", R"("nextLevelStartZ": 10)", R"("nextLevelStartZ": -40)",
       "InfiniteChunkPlacer.nextLevelStartZ: expected a z between"},
      {"preview parent holding the first chunk", "scene.json", R"({"name": "Plane")",
       R"({"name": "Preview", "components": [{"ChunkPreview": {"firstPrefab": ["First"], "chunkParent": "First"}}]}, {"name": "Plane")",
       "ChunkPreview.chunkParent: expected an object that holds none of the first chunks"},
  };
  ExpectProblems(ValidContent(), cases);
}

}  // namespace
}  // namespace lf::test
