/*
 * Checks saving the edited scene to its file: a good save loads back with the edits, and a refused
 * or failed one reports why in its message. SaveSceneFile() also gives siblings distinct names,
 * which MakeSiblingNamesUnique() does on its own in the naming test. Each save is followed by a
 * look for scene.json.tmp, as no temporary file may stay behind on success, refusal or write
 * error.
 */
#include "app/editor/SceneFile.h"

#include "EditorFixture.h"
#include "engine/content/ContentSaver.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkPreview.h"

namespace lf::test {
namespace {

namespace fs = std::filesystem;

class SceneFileTest : public EditorSceneFixture {
 protected:
  ChunkPreview& Preview() { return *Find("Road")->GetComponent<ChunkPreview>(); }
  fs::path ScenePath() const { return folder / kSceneFileName; }
};

TEST_F(SceneFileTest, SavesTheEditedSceneWithItsPreviewRowSoThatItLoadsBack) {
  Find("Road")->GetComponent<ChunkManager>()->speed = 14.5f;
  Preview().build = true;
  engine.Frame(0.1f);
  ASSERT_NE(Find("Chunk Preview"), nullptr);

  SaveOutcome outcome = SaveSceneFile(engine.scene(), *content, folder.string());
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_NE(outcome.message.find("saved"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "scene.json.tmp"));

  // Loading replaces the scene's objects, so everything below is looked up again and no pointer
  // from before the load is used.
  Load();
  EXPECT_FLOAT_EQ(Find("Road")->GetComponent<ChunkManager>()->speed, 14.5f);
  EXPECT_FALSE(Preview().build) << "the switch was saved cleared";
  GameObject* row = Find("Chunk Preview");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->ChildCount(), 2u);
  EXPECT_EQ(row->Child(0)->Name(), "Block");
  EXPECT_EQ(row->Child(1)->Name(), "Block 2") << "copies of one template get names of their own";
  EXPECT_FLOAT_EQ(row->Child(0)->transform().Position().z, 10.0f);
  EXPECT_FLOAT_EQ(row->Child(1)->transform().Position().z, 20.0f);
  // The reference to the row survives the trip through the file and resolves to the newly loaded
  // object.
  EXPECT_EQ(Preview().chunkParent.Get(), row) << "the preview still owns its row";
}

TEST_F(SceneFileTest, SiblingsGetNamesOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> names, expected;
  } cases[] = {
      {"different names stay", {"A", "B"}, {"A", "B"}},
      {"copies are numbered", {"A", "A", "A"}, {"A", "A 2", "A 3"}},
      {"a number already taken is skipped", {"A", "A", "A 2"}, {"A", "A 3", "A 2"}},
  };
  // In the last case the second "A" would become "A 2", but a later sibling already has that name,
  // so it goes on to "A 3" and the later one stays as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = engine.scene().CreateObject("Parent");
    for (const std::string& n : c.names) engine.scene().CreateObject(n, parent);
    MakeSiblingNamesUnique(engine.scene());
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->ChildCount(); ++i) names.push_back(parent->Child(i)->Name());
    EXPECT_EQ(names, c.expected);
    // Removed at once, so the next case's "Parent" and the root check below do not meet this one.
    engine.scene().DestroyImmediate(parent);
  }
  // Roots too; an object on its way out is not saved and keeps its name.
  GameObject* leaving = engine.scene().CreateObject("Road");
  // Destroy() only marks the object; with no frame in between it is still in the scene when the
  // names are made unique.
  engine.scene().Destroy(leaving);
  GameObject* second = engine.scene().CreateObject("Road");
  // The result counts renamed objects: the fixture's own "Road" keeps its name and `leaving` is
  // skipped, which leaves one.
  EXPECT_EQ(MakeSiblingNamesUnique(engine.scene()), 1);
  EXPECT_EQ(leaving->Name(), "Road");
  EXPECT_EQ(second->Name(), "Road 2");
}

TEST_F(SceneFileTest, RefusesASceneTheGameWouldRejectAndKeepsTheFile) {
  std::string before = ReadText(ScenePath());
  Preview().firstPrefab.clear();  // a list to lay with nothing to lay it after
  SaveOutcome outcome = SaveSceneFile(engine.scene(), *content, folder.string());
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("not saved"), std::string::npos) << outcome.message;
  EXPECT_NE(outcome.message.find("firstPrefab"), std::string::npos) << outcome.message;
  EXPECT_EQ(ReadText(ScenePath()), before);
  EXPECT_FALSE(fs::exists(folder / "scene.json.tmp"));
}

TEST_F(SceneFileTest, ReportsWhatStoppedTheWrite) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; each gets the folder
    // as its argument.
    void (*spoil)(const fs::path& folder);
    const char* expected;
  } cases[] = {
      {"the folder is gone", [](const fs::path& f) { fs::remove_all(f); }, "content folder"},
      {"the scene file cannot be replaced",
       [](const fs::path& f) {
         // A directory in the file's place makes the final replacement fail, after the earlier
         // steps have had their chance to succeed.
         fs::remove(f / kSceneFileName);
         fs::create_directory(f / kSceneFileName);
       },
       "cannot replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up again for each case, because the first one deletes the folder that the second needs.
    SetUp();
    c.spoil(folder);
    SaveOutcome outcome = SaveSceneFile(engine.scene(), *content, folder.string());
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find(c.expected), std::string::npos) << outcome.message;
    EXPECT_FALSE(fs::exists(folder / "scene.json.tmp"));
  }
}

}  // namespace
}  // namespace lf::test
