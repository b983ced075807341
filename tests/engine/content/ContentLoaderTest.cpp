/*
 * Feeds in-memory file lists to the content loader and checks the problems it reports and the
 * layers, assets and templates it builds. Tests start from BaseFiles, a small valid set, and use
 * With and Without to replace, add or drop files, so that a reported problem comes from that
 * change. Problem tests call RegisterTestTypes and then LoadContent, and compare file, path and
 * message. Value tests get their content through LoadOk and follow its references, often by
 * comparing pointers, to see which object a path was resolved to.
 */
#include "engine/content/ContentLoader.h"

#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/scene/Scene.h"

namespace lf::test {
namespace {

// A layer's number is its place in the list counted from 0, so Player is 1 and Enemy is 3; the
// unnamed entry takes up a number too. The mask and matrix tests below depend on these numbers.
const char* kLayers = R"({"layers": ["Default", "Player", "", "Enemy"], "ignoreCollisions": [["Player", "Enemy"]]})";
// Grass names Road as its fallback, which gives the tests a reference from one asset to another.
const char* kAssets = R"({"material": {"Road": {"color": [0.5, 0.5, 0.5, 1], "shininess": 2}, "Grass": {"fallback": "Road"}}})";
// An enemy whose gun points back at the enemy's root.
const char* kEnemy = R"({
  "name": "Enemy",
  "components": [{"Probe": {"speed": 1}}],
  "children": [{"name": "Gun", "components": [{"Probe": {"speed": 2, "target": "Enemy"}}]}]
})";
// A chunk holding an enemy whose gun is tuned, and an end point.
const char* kChunk = R"({
  // comments are allowed
  "components": [{"Probe": {"target": "Chunk/End", "spawn": "Enemy", "peer": "Chunk/Enemy 1/Gun"}}],
  "children": [
    {"instance": "Enemy", "name": "Enemy 1", "position": [1, 0, 0],
     "overrides": {"Gun": {"Probe": {"speed": 5, "label": "tuned"}}}},
    {"name": "End", "position": [0, 0, 10]}
  ]
})";
// Holds two plain objects without components or instances, so replacing this file in a test takes
// away nothing that the templates or assets refer to.
const char* kScene = R"({"objects": [{"name": "A"}, {"name": "B"}]})";

// Chunk.json has no "name" of its own, yet tests find it as "Chunk": a template can take its name
// from its file. Chunk also instances Enemy, so a test that replaces the Enemy file changes Chunk
// as well.
FileList BaseFiles() {
  return {{"layers.json", kLayers},
          {"assets.json", kAssets},
          {"templates/Enemy.json", kEnemy},
          {"templates/Chunk.json", kChunk},
          {"scene.json", kScene}};
}

// Takes the list by value, so the caller's list stays as it was and calls can be nested. A known
// name has its text replaced in place and a new name is appended, which means that adding to
// BaseFiles never leaves two entries for one file.
FileList With(FileList files, const std::string& name, const std::string& text) {
  for (auto& [n, t] : files)
    if (n == name) {
      t = text;
      return files;
    }
  files.emplace_back(name, text);
  return files;
}

// Works on a copy like With. A name that is not in the list leaves the copy equal to the input.
FileList Without(FileList files, const std::string& name) {
  std::erase_if(files, [&](auto& f) { return f.first == name; });
  return files;
}

// A scene with one object "A" holding `components`, and an empty object "B".
std::string SceneWith(const std::string& components) {
  // The text goes between the list brackets unchanged, so it may hold several entries separated by
  // commas, as in {"Probe": {}}, {"Tagger": {}}. "B" serves as a valid object path whose object
  // has no components.
  return R"({"objects": [{"name": "A", "components": [)" + components + R"(]}, {"name": "B"}]})";
}

// Shows that the base set loads without problems. The problem tests below rely on this: they
// expect exactly one problem, and one from the base set would add to the count.
TEST(ContentLoader, LoadsTheBaseContent) {
  ContentLoad load = LoadOk(BaseFiles());
  ASSERT_TRUE(load.content);
  EXPECT_EQ(load.content->templates.size(), 2u);
  EXPECT_EQ(load.content->LayerIndex("Enemy"), 3);
  // Layer 2 has no name, and asking for the empty name gives -1 rather than that layer's number.
  EXPECT_EQ(load.content->LayerIndex(""), -1);
}

// ---- problems: each kind, with its file, path and wording ---------------------------------

struct BrokenCase {
  // Also becomes the last part of the test's name through the function at the end of the table, so
  // it has to be unique there and may hold only letters, digits and underscores.
  const char* name;
  // A complete content set and not just the broken file, so that templates, layers and assets
  // named by the case can still be resolved.
  FileList files;
  const char* file;
  // Compared in full. In "A#Probe.speed" the object path comes before '#', then the component
  // type, then the field after the dot; list items add an index, as in "mask[1]". A syntax error
  // has a line and column here instead, and a problem with a file as a whole has an empty path.
  const char* path;
  const char* message;  // a part of the message
};

// Lets GoogleTest print the short case name when a test fails; without it the whole struct would
// be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

class ContentLoaderProblems : public testing::TestWithParam<BrokenCase> {};

// Checks two things for each row: the mistake is found at the right place, and it sets off no
// follow-on problems. A reference that cannot be resolved, for example, must not be reported a
// second time as an empty required field.
TEST_P(ContentLoaderProblems, ReportsOneProblemAtItsPlace) {
  RegisterTestTypes();
  const BrokenCase& c = GetParam();
  ContentLoad load = LoadContent(MakeFiles(c.files));
  // Stops the test here when the count is wrong, because the first problem is read right after.
  // The full list is printed to show what else was reported.
  ASSERT_EQ(load.problems.size(), 1u) << ProblemsText(load.problems);
  const Problem& p = load.problems[0];
  EXPECT_EQ(p.file, c.file);
  EXPECT_EQ(p.path, c.path);
  // Searches for a part of the message, so a row can leave out wording that it does not test.
  EXPECT_NE(p.message.find(c.message), std::string::npos) << p.Text();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // message begins with "expected ". It holds the whole table to one style of wording.
  EXPECT_EQ(p.message.rfind("expected ", 0), 0u) << p.Text();
}

// Each row is built so that a single check fails. IntOverflow uses 3000000000, a whole number
// above the 32-bit maximum of 2147483647, so the range is at fault and not the type. In
// SyntaxError the second line is two spaces and then {"name": "A",}: the brace opens at column 3,
// the comma is at 15 and the unexpected closing brace at 16. RequiredRefClearedByOverride starts
// from a template that fills the field, and expects the problem in the scene file that empties it.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderProblems,
    testing::Values(
        BrokenCase{"UnknownComponent", With(BaseFiles(), "scene.json", SceneWith(R"({"Prob": {}})")), "scene.json",
                   "A#Prob", "expected a registered component type, found \"Prob\" (did you mean \"Probe\"?)"},
        BrokenCase{"UnknownField", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"sped": 1}})")), "scene.json",
                   "A#Probe.sped", "found \"sped\" (did you mean \"speed\"?)"},
        BrokenCase{"StringForFloat", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"speed": "fast"}})")),
                   "scene.json", "A#Probe.speed", "expected a number, found \"fast\""},
        BrokenCase{"FractionForInt", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"count": 2.5}})")),
                   "scene.json", "A#Probe.count", "expected a whole number, found 2.5"},
        BrokenCase{"IntOverflow", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"count": 3000000000}})")),
                   "scene.json", "A#Probe.count", "fits an int"},
        BrokenCase{"FloatOverflow", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"speed": 1e300}})")),
                   "scene.json", "A#Probe.speed", "a number that fits a float"},
        BrokenCase{"ShortVector", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"offset": [1, 2]}})")),
                   "scene.json", "A#Probe.offset", "expected a list of 3 numbers [x, y, z], found [1, 2]"},
        BrokenCase{"VectorWithAListItem", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"offset": [1, [2], 3]}})")),
                   "scene.json", "A#Probe.offset", "expected a list of 3 numbers [x, y, z], found a list whose item [1] is [2]"},
        BrokenCase{"ColourWithAnObjectItem",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"tint": [1, 1, 1, {"a": 1}]}})")), "scene.json",
                   "A#Probe.tint", "found a list whose item [3] is an object"},
        BrokenCase{"LongVector2", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"pivot": [1, 2, 3]}})")),
                   "scene.json", "A#Probe.pivot", "expected a list of 2 numbers [x, y], found [1, 2, 3]"},
        BrokenCase{"Vector2OfAString", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"pivot": [1, "2"]}})")),
                   "scene.json", "A#Probe.pivot", "expected a list of 2 numbers [x, y], found a list whose item [1] is \"2\""},
        // The form 2D vectors had before they were lists.
        BrokenCase{"Vector2AsAnObject",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"pivot": {"x": 0.5, "y": 1}}})")),
                   "scene.json", "A#Probe.pivot", "expected a list of 2 numbers [x, y], found"},
        BrokenCase{"UnknownEnumValue", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"size": "Huge"}})")),
                   "scene.json", "A#Probe.size", "expected one of Small, Large, found \"Huge\""},
        BrokenCase{"UnknownLayerInMask",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"mask": ["Player", "Enemmy"]}})")),
                   "scene.json", "A#Probe.mask[1]", "found \"Enemmy\" (did you mean \"Enemy\"?)"},
        BrokenCase{"UnknownObjectLayer", With(BaseFiles(), "scene.json", R"({"objects": [{"name": "A", "layer": "Ghost"}]})"),
                   "scene.json", "A.layer", "expected a layer name (Default, Player, Enemy), found \"Ghost\""},
        BrokenCase{"PathNamesNothing", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"target": "A/Nope"}})")),
                   "scene.json", "A#Probe.target", "found \"A/Nope\": no \"Nope\" under \"A\""},
        BrokenCase{"TopLevelNamesNothing", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"target": "C"}})")),
                   "scene.json", "A#Probe.target", "no top-level object \"C\"; there are A, B"},
        BrokenCase{"ComponentMissingOnTarget", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"peer": "B"}})")),
                   "scene.json", "A#Probe.peer", "expected a path to a Probe component, found \"B\", which has no components"},
        BrokenCase{"ComponentWhereObjectExpected",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"target": "A#Probe"}})")), "scene.json",
                   "A#Probe.target", "expected an object path, found \"A#Probe\", a Probe component"},
        BrokenCase{"WrongComponentType",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"peer": "A#Tagger"}}, {"Tagger": {}})")),
                   "scene.json", "A#Probe.peer", "found \"A#Tagger\", a Tagger component"},
        BrokenCase{"AmbiguousPath",
                   With(BaseFiles(), "scene.json",
                        R"({"objects": [{"name": "A", "components": [{"Probe": {"target": "A/P"}}],
                             "children": [{"name": "P"}, {"name": "P"}]}]})"),
                   "scene.json", "A#Probe.target", "2 objects named \"P\" under \"A\""},
        BrokenCase{"UnknownTemplate", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"spawn": "Enemyy"}})")),
                   "scene.json", "A#Probe.spawn", "expected a template name, found \"Enemyy\"; there are Chunk, Enemy (did you mean \"Enemy\"?)"},
        BrokenCase{"UnknownAsset", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"material": "Rod"}})")),
                   "scene.json", "A#Probe.material", "expected a material name, found \"Rod\"; there are Grass, Road"},
        BrokenCase{"RequiredRefNamesNothingIsReportedOnce",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Needy": {"anchor": "A/Nope", "prefab": "Enemy"}})")),
                   "scene.json", "A#Needy.anchor", "found \"A/Nope\": no \"Nope\" under \"A\""},
        BrokenCase{"RequiredAssetNamesNothingIsReportedOnce",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Needy": {"anchor": "B", "prefab": "Enemmy"}})")),
                   "scene.json", "A#Needy.prefab", "expected a template name, found \"Enemmy\""},
        BrokenCase{"RequiredRefLeftOut",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Needy": {"prefab": "Enemy"}})")), "scene.json",
                   "A#Needy.anchor", "expected an object path (this field may not be empty), found none"},
        BrokenCase{"RequiredRefSetToNull",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Needy": {"anchor": "B", "prefab": null}})")),
                   "scene.json", "A#Needy.prefab", "expected a template name (this field may not be empty), found an empty value"},
        BrokenCase{"RequiredRefClearedByOverride",
                   With(With(BaseFiles(), "templates/Holder.json", R"({"components": [{"Needy": {"anchor": "Holder", "prefab": "Enemy"}}]})"),
                        "scene.json", R"({"objects": [{"instance": "Holder", "overrides": {".": {"Needy": {"anchor": ""}}}}]})"),
                   "scene.json", "Holder.overrides[.]#Needy.anchor", "may not be empty), found an empty value"},
        BrokenCase{"TemplateContainsItself",
                   With(BaseFiles(), "templates/Self.json", R"({"children": [{"instance": "Self", "name": "Again"}]})"),
                   "templates/Self.json", "Self/Again.instance", "expected a template that does not contain itself, found the cycle Self -> Self"},
        BrokenCase{"SyntaxError", With(BaseFiles(), "scene.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"), "scene.json",
                   "line 2, column 16", "expected valid JSON (comments allowed), found syntax error"},
        BrokenCase{"UnknownObjectKey", With(BaseFiles(), "scene.json", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})"),
                   "scene.json", "A.positon", "found \"positon\" (did you mean \"position\"?)"},
        BrokenCase{"ObjectWithoutName", With(BaseFiles(), "scene.json", R"({"objects": [{"name": "A"}, {"active": true}]})"),
                   "scene.json", "objects[1]", "expected a \"name\", found none"},
        BrokenCase{"NameWithSlash", With(BaseFiles(), "scene.json", R"({"objects": [{"name": "A/B"}]})"), "scene.json",
                   "objects[0].name", "expected a name without '/' or '#', found \"A/B\""},
        BrokenCase{"UnknownInstanceTemplate", With(BaseFiles(), "scene.json", R"({"objects": [{"instance": "Ghost"}]})"),
                   "scene.json", "Ghost.instance", "expected a template name (Chunk, Enemy), found \"Ghost\""},
        BrokenCase{"OverridePathNamesNothing",
                   With(BaseFiles(), "scene.json",
                        R"({"objects": [{"instance": "Enemy", "name": "E", "overrides": {"Gunn": {"Probe": {}}}}]})"),
                   "scene.json", "E.overrides[Gunn]", "found \"Gunn\": no \"Gunn\" under \"E\", which has Gun (did you mean \"Gun\"?)"},
        BrokenCase{"OverrideComponentMissing",
                   With(BaseFiles(), "scene.json",
                        R"({"objects": [{"instance": "Enemy", "name": "E", "overrides": {"Gun": {"Needy": {}}}}]})"),
                   "scene.json", "E.overrides[Gun]#Needy", "expected a component of \"Gun\" (Probe), found \"Needy\""},
        BrokenCase{"OverrideWrongType",
                   With(BaseFiles(), "scene.json",
                        R"({"objects": [{"instance": "Chunk", "overrides": {"Enemy 1/Gun": {"Probe": {"speed": true}}}}]})"),
                   "scene.json", "Chunk.overrides[Enemy 1/Gun]#Probe.speed", "expected a number, found true"},
        BrokenCase{"ProblemInsideATemplateFile",
                   With(BaseFiles(), "templates/Bad.json", R"({"children": [{"name": "Gun", "components": [{"Probe": {"speed": []}}]}]})"),
                   "templates/Bad.json", "Bad/Gun#Probe.speed", "expected a number, found an empty list"},
        BrokenCase{"DuplicateLayerName", With(BaseFiles(), "layers.json", R"({"layers": ["Default", "Default"]})"),
                   "layers.json", "layers[1]", "expected a layer name used once"},
        BrokenCase{"UnknownLayerInMatrix", With(BaseFiles(), "layers.json", R"({"layers": ["Default"], "ignoreCollisions": [["Default", "Water"]]})"),
                   "layers.json", "ignoreCollisions[0]", "expected a pair of layer names"},
        BrokenCase{"UnknownAssetKind", With(BaseFiles(), "assets.json", R"({"materal": {}})"), "assets.json", "materal",
                   "expected an asset kind (material), found \"materal\" (did you mean \"material\"?)"},
        BrokenCase{"AssetFieldWrongType", With(BaseFiles(), "assets/more.json", R"({"material": {"Mud": {"shininess": "x"}}})"),
                   "assets/more.json", "material/Mud.shininess", "expected a number, found \"x\""},
        BrokenCase{"AssetDeclaredTwice", With(BaseFiles(), "assets/more.json", R"({"material": {"Road": {}}})"),
                   "assets/more.json", "material/Road", "expected a material name used once, found \"Road\", also in assets.json"},
        BrokenCase{"FileTheGameDoesNotRead", With(BaseFiles(), "levels.json", "{}"), "levels.json", "",
                   "found a file the game does not read"},
        BrokenCase{"RecordUnknownKey",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"levels": [{"speed": 2}, {"chunkz": []}]}})")),
                   "scene.json", "A#Probe.levels[1].chunkz", "expected a field of levels (speed, chunks, boss), found \"chunkz\""},
        BrokenCase{"RecordElementWrongType",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"level": {"chunks": ["Straight", 1]}}})")),
                   "scene.json", "A#Probe.level.chunks[1]", "expected a string, found 1"},
        BrokenCase{"MalformedComponentEntry",
                   With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {}, "Tagger": {}})")), "scene.json",
                   "A.components[0]", "expected one component {\"Type\": {fields}}, found an object"},
        BrokenCase{"EnabledNotABool", With(BaseFiles(), "scene.json", SceneWith(R"({"Probe": {"enabled": "no"}})")),
                   "scene.json", "A#Probe.enabled", "expected true or false, found \"no\""},
        BrokenCase{"NoSceneFile", Without(BaseFiles(), "scene.json"), "scene.json", "", "expected a scene file, found none"},
        BrokenCase{"DuplicateTemplateName",
                   With(BaseFiles(), "templates/other/Enemy.json", R"({"name": "Enemy"})"), "templates/other/Enemy.json", "",
                   "expected a template name used once, found \"Enemy\", also the name in templates/Enemy.json"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// One bad file or field must not hide the others. The scene holds four mistakes, two of them in
// the same component, and a template that does not parse adds a fifth.
TEST(ContentLoader, ReportsEveryProblemAtOnce) {
  RegisterTestTypes();
  FileList files = With(BaseFiles(), "scene.json", R"({"objects": [
      {"name": "A", "components": [{"Probe": {"speed": "x", "count": "y"}}, {"Nope": {}}]},
      {"name": "B", "layer": "Ghost"}]})");
  // This file fails while being parsed, yet the problems in the scene are still expected in the
  // same report.
  files = With(files, "templates/Broken.json", "{ not json");
  ContentLoad load = LoadContent(MakeFiles(files));
  std::string all = ProblemsText(load.problems);
  // The exact count catches both lost and repeated problems: one for Broken.json, then speed,
  // count, Nope and the layer of B.
  EXPECT_EQ(load.problems.size(), 5u) << all;
  for (const char* part : {"templates/Broken.json: line 1", "scene.json: A#Probe.speed", "scene.json: A#Probe.count",
                           "scene.json: A#Nope", "scene.json: B.layer"})
    EXPECT_NE(all.find(part), std::string::npos) << part << " missing from\n" << all;
}

// A problem is reported in the file whose instance closes the loop. Building Ping leads to Pong,
// whose child asks for Ping again, so "Ping -> Pong -> Ping" belongs to Pong.json. Starting from
// Pong gives the mirrored report in Ping.json, so the author of either file sees it.
TEST(ContentLoader, ReportsBothSidesOfATemplateCycle) {
  RegisterTestTypes();
  // The instance has no "name" and takes that of its template, which is why the path expected
  // below is "Ping/Pong.instance".
  FileList files = With(BaseFiles(), "templates/Ping.json", R"({"children": [{"instance": "Pong"}]})");
  files = With(files, "templates/Pong.json", R"({"children": [{"instance": "Ping"}]})");
  ContentLoad load = LoadContent(MakeFiles(files));
  std::string all = ProblemsText(load.problems);
  EXPECT_NE(all.find("templates/Pong.json: Pong/Ping.instance: expected a template that does not contain itself, found the cycle Ping -> Pong -> Ping"),
            std::string::npos) << all;
  EXPECT_NE(all.find("templates/Ping.json: Ping/Pong.instance: expected a template that does not contain itself, found the cycle Pong -> Ping -> Pong"),
            std::string::npos) << all;
}

// The mistake belongs to the template file, so two instances of it still give one problem. Its
// path starts at "Bad" and mentions neither B1 nor B2.
TEST(ContentLoader, ReportsAProblemOfAnInstancedTemplateOnce) {
  RegisterTestTypes();
  FileList files = With(BaseFiles(), "templates/Bad.json", R"({"components": [{"Probe": {"speed": "x"}}]})");
  files = With(files, "scene.json", R"({"objects": [{"instance": "Bad", "name": "B1"}, {"instance": "Bad", "name": "B2"}]})");
  ContentLoad load = LoadContent(MakeFiles(files));
  ASSERT_EQ(load.problems.size(), 1u) << ProblemsText(load.problems);
  EXPECT_EQ(load.problems[0].Text(), "templates/Bad.json: Bad#Probe.speed: expected a number, found \"x\"");
}

TEST(ContentLoader, StopsRunawayNestingWithAProblem) {
  RegisterTestTypes();
  // Each level holds ten of the one below: 10^8 objects if nothing stopped it.
  FileList files = BaseFiles();
  // Writes L0 to L7, each holding ten instances of the next level. Counted from the bottom, L8 is
  // 1 object, L7 is 11, L6 is 111 and so on, so L3 would already need 111,111 objects and pass the
  // limit of 100,000.
  for (int i = 0; i < 8; ++i) {
    std::string children;
    for (int k = 0; k < 10; ++k)
      children += std::string(k ? ", " : "") + R"({"instance": "L)" + std::to_string(i + 1) + R"(", "name": "n)" + std::to_string(k) + "\"}";
    // The file for level i names level i + 1, so the chain has no cycle and the cycle check cannot
    // be what stops it.
    files = With(files, "templates/L" + std::to_string(i) + ".json", R"({"children": [)" + children + "]}");
  }
  // Ends the chain with a template that has no children.
  files = With(files, "templates/L8.json", "{}");
  files = With(files, "scene.json", R"({"objects": [{"instance": "L0"}]})");
  ContentLoad load = LoadContent(MakeFiles(files));
  ASSERT_FALSE(load.Ok());
  // Looks for the limit's wording without fixing how many problems there are, since several levels
  // are too large on their own.
  EXPECT_NE(ProblemsText(load.problems).find("expected at most 100000 objects"), std::string::npos) << ProblemsText(load.problems);
}

// Lists and objects nested thousands deep must not exhaust the stack of the parser or of the
// checks that walk the values; the loader refuses them before it parses.
TEST(ContentLoader, RefusesNestingPastItsLimit) {
  RegisterTestTypes();
  // The expected columns and message are worked out from the loader's own constant, so the test
  // still holds when the limit changes.
  const int limit = kMaxContentNesting;
  struct Case {
    const char* name;
    std::string text;
    // Counted from 1 within its line.
    int column;  // of the first opening past the limit
  };
  const Case cases[] = {
      {"ListsJustPastTheLimit", std::string(limit + 1, '[') + std::string(limit + 1, ']'), limit + 1},
      {"DeepLists", std::string(50000, '[') + std::string(50000, ']'), limit + 1},
      {"DeepObjects", [] {
         std::string text;
         // Each level adds six characters, {"a": and a space, so level n opens at column 6 * (n -
         // 1) + 1. For level limit + 1 that is limit * 6 + 1; a limit of 100, say, would give
         // column 601.
         for (int i = 0; i < 50000; ++i) text += "{\"a\": ";
         return text + "1" + std::string(50000, '}');
       }(), limit * 6 + 1},
      {"DeepAndUnclosed", "\n  " + std::string(50000, '['), limit + 3},
  };
  for (const Case& c : cases) {
    ContentLoad load = LoadContent(MakeFiles(With(BaseFiles(), "templates/Deep.json", c.text)));
    // Exactly one problem: a refused file must not be reported again for bad syntax or for holding
    // a list at its top.
    ASSERT_EQ(load.problems.size(), 1u) << c.name << "\n" << ProblemsText(load.problems);
    const Problem& p = load.problems[0];
    EXPECT_EQ(p.file, "templates/Deep.json") << c.name;
    // Only the case that begins with a line break has its brackets on the second line.
    std::string line = c.text[0] == '\n' ? "line 2" : "line 1";
    EXPECT_EQ(p.path, line + ", column " + std::to_string(c.column)) << c.name;
    EXPECT_EQ(p.message, "expected at most " + std::to_string(limit) + " levels of nested lists and objects, found more")
        << c.name;
  }
}

TEST(ContentLoader, CountsNestingOnlyOutsideStringsAndComments) {
  RegisterTestTypes();
  const int limit = kMaxContentNesting;
  // Twice the limit, so counting these brackets in any one of the places below would be enough to
  // refuse the file.
  std::string brackets(limit * 2, '[');
  // Exactly limit levels are still allowed. The file has one problem of another kind, and the
  // check below makes sure that it is not about nesting.
  ContentLoad atLimit = LoadContent(MakeFiles(With(BaseFiles(), "templates/Deep.json", std::string(limit, '[') + std::string(limit, ']'))));
  ASSERT_EQ(atLimit.problems.size(), 1u) << ProblemsText(atLimit.problems);
  EXPECT_EQ(atLimit.problems[0].message.find("levels of nested"), std::string::npos) << atLimit.problems[0].Text();

  // Puts the brackets in a line comment, a block comment and a string. Inside the string they
  // follow an escaped quote, so a counter that took \" for the end of the string would count them
  // as real nesting. LoadOk expects the whole set to load.
  LoadOk(With(BaseFiles(), "scene.json",
              "// " + brackets + "\n/* " + brackets + " */ {\"objects\": [{\"name\": \"A \\\"" + brackets + "\"}]}"));
}

// A value of any length gives a problem line short enough to read: long names, keys and values
// are shown by their start and their length.
TEST(ContentLoader, ShortensHugeNamesAndValuesInProblems) {
  RegisterTestTypes();
  // Its length is what the shortened text must state, as "(10000000 characters)" in the check
  // below.
  const std::string huge(10'000'000, 'k');
  struct Case {
    const char* name;
    std::string scene;
  };
  // Covers four ways for long text to get into a problem: as a field's key, as a field's value, as
  // an object name and as a template name. In ObjectNameInThePath the mistake is the unknown
  // component, and the long name comes in only through the path to it.
  const Case cases[] = {
      {"UnknownFieldKey", SceneWith(R"({"Probe": {")" + huge + R"(": 1}})")},
      {"ValueOfAField", SceneWith(R"({"Probe": {"speed": ")" + huge + R"("}})")},
      {"ObjectNameInThePath", R"({"objects": [{"name": ")" + huge + R"(", "components": [{"Nope": {}}]}]})"},
      {"UnknownTemplate", R"({"objects": [{"instance": ")" + huge + R"("}]})"},
  };
  for (const Case& c : cases) {
    ContentLoad load = LoadContent(MakeFiles(With(BaseFiles(), "scene.json", c.scene)));
    ASSERT_FALSE(load.problems.empty()) << c.name;
    // Goes through every problem and not just the first, since one long name must not slip through
    // in a later line.
    for (const Problem& p : load.problems) {
      std::string text = p.Text();
      // The bound covers file, path and message together. The text is cut for the failure output
      // too, so that a failing test does not print ten million characters.
      EXPECT_LT(text.size(), 600u) << c.name << ": " << text.substr(0, 600);
      EXPECT_NE(text.find("(10000000 characters)"), std::string::npos) << c.name << ": " << text.substr(0, 600);
    }
  }
}

// ---- what a good load holds --------------------------------------------------------------

TEST(ContentLoader, SetsEveryKindOfField) {
  // Loads one template that sets a field of each kind and then reads the values back. Its name
  // comes from All.json, which is why paths inside the file start with "All". The child's Probe
  // gives target and peer something to point at.
  ContentLoad load = LoadOk(With(BaseFiles(), "templates/All.json", R"({
    "layer": "Enemy",
    "components": [{"Probe": {
      "flag": true, "count": -7, "speed": 2.5, "label": "hi", "pivot": [0.5, -1], "offset": [1, 2, 3],
      "tint": [0.1, 0.2, 0.3],
      "mask": ["Player", "Enemy", 5], "size": "Large", "target": "All/Child", "peer": "All/Child",
      "spawn": "Chunk", "material": "Grass", "numbers": [3, 1, 2], "points": ["All", "All/Child", null],
      "levels": [{"speed": 3, "chunks": ["Straight", "Ramp"], "boss": "Enemy"}, {}],
      "level": {"chunks": ["Only"]}
    }}],
    "children": [{"name": "Child", "components": [{"Probe": {"enabled": false}}]}]
  })"));
  const GameObject* all = load.content->FindTemplate("All");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->Layer(), 3);
  // The empty path means the template's root itself; "Child" is looked up below it.
  Probe* p = ComponentAt<Probe>(all, "");
  Probe* child = ComponentAt<Probe>(all, "Child");
  ASSERT_TRUE(p && child);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->pivot, Vec2(0.5f, -1.0f));
  EXPECT_EQ(p->offset, Vec3(1, 2, 3));
  EXPECT_EQ(p->tint, Vec4(0.1f, 0.2f, 0.3f, 1.0f));  // three numbers: opaque
  // Names and plain layer numbers may be mixed in one mask. Player is layer 1, Enemy is layer 3
  // and 5 is taken as it stands, so the bits are 2 + 8 + 32 = 42. Layer 5 needs no name for this.
  EXPECT_EQ(p->mask.bits, (1u << 1) | (1u << 3) | (1u << 5));
  EXPECT_EQ(p->size, Size::Large);
  // target and peer hold the same text, "All/Child", but the type of the field decides the result:
  // target gets the object, and peer gets the Probe component on it.
  EXPECT_EQ(p->target.Get(), all->Find("Child"));
  EXPECT_EQ(p->peer.Get(), child);
  EXPECT_EQ(p->spawn.Get(), load.content->FindTemplate("Chunk"));
  // The reference keeps the template's name as well as the pointer to it.
  EXPECT_EQ(p->spawn.name, "Chunk");
  EXPECT_EQ(p->material.Get(), load.content->Find<TestMaterial>("Grass"));
  EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
  // The null item stays in the list as an empty reference, so later items keep their index. The
  // size is asserted first because the items are read by index below.
  ASSERT_EQ(p->points.size(), 3u);
  EXPECT_EQ(p->points[0].Get(), all);
  EXPECT_FALSE(p->points[2]);
  ASSERT_EQ(p->levels.size(), 2u);
  EXPECT_FLOAT_EQ(p->levels[0].speed, 3.0f);
  EXPECT_EQ(p->levels[0].chunks, (std::vector<std::string>{"Straight", "Ramp"}));
  // A template name inside a record in a list is resolved just like one directly on the component.
  EXPECT_EQ(p->levels[0].boss.Get(), load.content->FindTemplate("Enemy"));
  EXPECT_FLOAT_EQ(p->levels[1].speed, 1.0f);  // left out: the record's default
  EXPECT_EQ(p->level.chunks, (std::vector<std::string>{"Only"}));
  // "enabled" is written among the fields in the file but sets the component's own state, read
  // through Enabled().
  EXPECT_FALSE(child->Enabled());
}

// The file lists the pair Player and Enemy once, and it has to count in both directions: row 1
// lacks bit 3 and row 3 lacks bit 1. Pairs that are not listed keep colliding, including a layer
// with itself.
TEST(ContentLoader, ReadsLayersAndTheirMatrix) {
  ContentLoad load = LoadOk(BaseFiles());
  const ContentSet& c = *load.content;
  EXPECT_EQ(c.layerNames, (std::vector<std::string>{"Default", "Player", "", "Enemy"}));
  EXPECT_FALSE(c.layerMatrix[1].Contains(3));
  EXPECT_FALSE(c.layerMatrix[3].Contains(1));
  EXPECT_TRUE(c.layerMatrix[1].Contains(1));
  EXPECT_TRUE(c.layerMatrix[0].Contains(3));
}

// The layer file is optional: leaving it out is no problem, and the one layer then collides with
// all layers.
TEST(ContentLoader, WithoutALayerFileHasOnlyTheDefaultLayer) {
  ContentLoad load = LoadOk(Without(BaseFiles(), "layers.json"));
  EXPECT_EQ(load.content->layerNames, (std::vector<std::string>{"Default"}));
  EXPECT_EQ(load.content->layerMatrix[0], LayerMask::All());
}

// Road is reached twice, as an asset of its own and as the fallback of Grass, yet it must be made
// once and have its loaded call made once.
TEST(ContentLoader, MakesAssetsWithTheirFieldsAndCallsOnLoadedOnce) {
  ContentLoad load = LoadOk(BaseFiles());
  TestMaterial* road = load.content->Find<TestMaterial>("Road");
  TestMaterial* grass = load.content->Find<TestMaterial>("Grass");
  ASSERT_TRUE(road && grass);
  EXPECT_EQ(road->name, "Road");
  EXPECT_FLOAT_EQ(road->shininess, 2.0f);
  // Compares pointers, so the fallback has to be the very object that Find returns and not an
  // equal copy.
  EXPECT_EQ(grass->fallback.Get(), road);
  EXPECT_EQ(road->loadedCalls, 1);
}

// Road itself is valid here and the mistake is in the scene. A problem anywhere in the content
// holds back the loaded call of every asset, so this call must not run before all files are
// checked.
TEST(ContentLoader, DoesNotCallOnLoadedWhenContentHasProblems) {
  RegisterTestTypes();
  ContentLoad load = LoadContent(MakeFiles(With(BaseFiles(), "scene.json", SceneWith(R"({"Nope": {}})"))));
  ASSERT_FALSE(load.Ok());
  // The content is there even after a failed load, with Road already made, which lets the test
  // read its counter.
  EXPECT_EQ(load.content->Find<TestMaterial>("Road")->loadedCalls, 0);
}

// ---- templates and instances -------------------------------------------------------------

TEST(ContentLoader, AppliesOverridesOfNestedTemplatesOutermostLast) {
  // Follows the speed of one gun through three files: Enemy.json sets 2, the override in
  // Chunk.json makes it 5, and the one in Section.json makes it 9 for "Second" alone. Applied in
  // the opposite order, the inner 5 would win over the outer 9.
  ContentLoad load = LoadOk(With(BaseFiles(), "templates/Section.json", R"({
    "children": [
      {"instance": "Chunk", "name": "First"},
      {"instance": "Chunk", "name": "Second", "position": [0, 0, 20],
       "overrides": {"Enemy 1/Gun": {"Probe": {"speed": 9}}, "Enemy 1": {"Probe": {"count": 4}}}}
    ]})"));
  const ContentSet& c = *load.content;
  // The template itself keeps its own values.
  EXPECT_FLOAT_EQ(ComponentAt<Probe>(c.FindTemplate("Enemy"), "Gun")->speed, 2.0f);
  // One level of override.
  const GameObject* chunk = c.FindTemplate("Chunk");
  Probe* chunkGun = ComponentAt<Probe>(chunk, "Enemy 1/Gun");
  EXPECT_FLOAT_EQ(chunkGun->speed, 5.0f);
  EXPECT_EQ(chunkGun->label, "tuned");
  // The position is written on the instance entry itself and not under "overrides", and places the
  // root of the instance.
  EXPECT_EQ(chunk->Find("Enemy 1")->transform().LocalPosition(), Vec3(1, 0, 0));
  // Two levels: the outer file wins where it speaks, the inner values stay elsewhere.
  const GameObject* section = c.FindTemplate("Section");
  EXPECT_FLOAT_EQ(ComponentAt<Probe>(section, "First/Enemy 1/Gun")->speed, 5.0f);
  Probe* secondGun = ComponentAt<Probe>(section, "Second/Enemy 1/Gun");
  EXPECT_FLOAT_EQ(secondGun->speed, 9.0f);
  // Section.json does not mention the label, so the value set by Chunk.json stays. An override
  // changes single fields and does not reset the rest of the component.
  EXPECT_EQ(secondGun->label, "tuned");
  // The keys "Enemy 1" and "Enemy 1/Gun" reach different depths of the same instance, and each
  // changes only its own object. The enemy's speed stays at 1 because the outer file gives it just
  // a count.
  EXPECT_EQ(ComponentAt<Probe>(section, "Second/Enemy 1")->count, 4);
  EXPECT_FLOAT_EQ(ComponentAt<Probe>(section, "Second/Enemy 1")->speed, 1.0f);
  EXPECT_EQ(section->Find("Second")->transform().LocalPosition(), Vec3(0, 0, 20));
}

// Chunk.json writes its paths from "Chunk", but the instances here are called First and Second.
// The paths must follow the instance and not its name. With two instances, a target resolved once
// and then shared would give both the same "End" and fail for at least one of them.
TEST(ContentLoader, PathsInATemplatePointIntoEachInstance) {
  ContentLoad load = LoadOk(With(BaseFiles(), "templates/Section.json",
                                 R"({"children": [{"instance": "Chunk", "name": "First"}, {"instance": "Chunk", "name": "Second"}]})"));
  const GameObject* section = load.content->FindTemplate("Section");
  for (const char* name : {"First", "Second"}) {
    const GameObject* chunk = section->Find(name);
    // Fetches the Probe on the root of this instance, whose target and peer were written in
    // Chunk.json.
    Probe* root = chunk->GetComponent<Probe>();
    EXPECT_EQ(root->target.Get(), chunk->Find("End")) << name;
    EXPECT_EQ(root->peer.Get(), ComponentAt<Probe>(chunk, "Enemy 1/Gun")) << name;
    // "Enemy" inside the enemy's own file is the instance root, whatever it is called here.
    EXPECT_EQ(ComponentAt<Probe>(chunk, "Enemy 1/Gun")->target.Get(), chunk->Find("Enemy 1")) << name;
  }
}

// The root of Boss.json is itself an instance of Enemy, so the variant gets the gun without
// listing it. The override key "." stands for the root of the instance.
TEST(ContentLoader, ATemplateMayBeAVariantOfAnother) {
  ContentLoad load = LoadOk(With(BaseFiles(), "templates/Boss.json",
                                 R"({"instance": "Enemy", "scale": [2, 2, 2], "overrides": {".": {"Probe": {"speed": 0.5}}}})"));
  const GameObject* boss = load.content->FindTemplate("Boss");
  ASSERT_TRUE(boss);
  // The file gives no name, and the result is the name of the file and not that of the template it
  // is based on.
  EXPECT_EQ(boss->Name(), "Boss");
  EXPECT_EQ(boss->transform().LocalScale(), Vec3(2.0f));
  EXPECT_FLOAT_EQ(boss->GetComponent<Probe>()->speed, 0.5f);
  // Enemy.json wrote this target as "Enemy". It must lead to the root of the variant, although
  // that is now called Boss, and not to the separate Enemy template.
  EXPECT_EQ(ComponentAt<Probe>(boss, "Gun")->target.Get(), boss);
}

TEST(ContentLoader, InstantiatedTemplatesPointIntoTheirCopy) {
  // Declared before the scene and therefore destroyed after it. The copy still refers to the Enemy
  // template in this content, so the content has to live longer than the scene.
  ContentLoad load = LoadOk(BaseFiles());
  const GameObject* templ = load.content->FindTemplate("Chunk");
  Scene scene;
  scene.Load({});
  // Copies a finished template, so its paths are already resolved to pointers. References within
  // the template have to be moved over to the matching objects of the copy; left alone, they would
  // lead from the scene back into the template.
  GameObject* copy = scene.Instantiate(*templ);
  ASSERT_TRUE(copy);
  Probe* root = copy->GetComponent<Probe>();
  EXPECT_EQ(root->target.Get(), copy->Find("End"));
  EXPECT_EQ(root->peer.Get(), ComponentAt<Probe>(copy, "Enemy 1/Gun"));
  // This reference comes from the nested Enemy instance, so it shows that the move also works
  // below the root.
  EXPECT_EQ(ComponentAt<Probe>(copy, "Enemy 1/Gun")->target.Get(), copy->Find("Enemy 1"));
  // The template is untouched and keeps pointing into itself.
  EXPECT_EQ(templ->GetComponent<Probe>()->target.Get(), templ->Find("End"));
  // Template references are shared, not copied.
  EXPECT_EQ(root->spawn.Get(), load.content->FindTemplate("Enemy"));
}

}  // namespace
}  // namespace lf::test
