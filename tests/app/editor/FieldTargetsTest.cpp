/*
 * Checks the helpers that offer and set what a reference field may point at: labels for objects,
 * candidates from the scene, asset names from the content, and assignment by name. FieldGrab runs
 * through a component's VisitFields() and picks out one field by its declared name, which gives
 * the tests the same access an inspector would have. CandidateLabels() chains the helpers: grab
 * the field, ask for its candidates, label each one.
 */
#include "app/editor/FieldTargets.h"

#include "EditorFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/ChunkPreview.h"

namespace lf::test {
namespace {

// Finds one declared field of a component by name.
class FieldGrab final : public RefOnlyVisitor {
 public:
  explicit FieldGrab(const char* name) : name_(name) {}
  void Visit(const FieldInfo& f, RefAccess v) override {
    // The first field of that name wins; later matches are passed over.
    if (std::string_view(f.name) == name_ && !ref) ref = v;
  }
  void Visit(const FieldInfo& f, AssetRefBase& v) override {
    if (std::string_view(f.name) == name_ && !asset) asset = &v;
  }
  using RefOnlyVisitor::Visit;
  std::optional<RefAccess> ref;
  // Points into the visited component, so it is valid no longer than that component.
  AssetRefBase* asset = nullptr;

 private:
  // Borrows the caller's text; the tests pass string literals, which outlive the visitor.
  std::string_view name_;
};

class FieldTargetsTest : public EditorSceneFixture {
 protected:
  FieldGrab Grab(Component& c, const char* name) {
    FieldGrab grab(name);
    c.VisitFields(grab);
    return grab;
  }
  ChunkPreview& Preview() { return *Find("Road")->GetComponent<ChunkPreview>(); }
  std::vector<std::string> CandidateLabels(const char* field) {
    std::vector<std::string> labels;
    // The name must be that of a declared object reference, since the optional is dereferenced
    // unchecked.
    for (Object* o : RefCandidates(engine.scene(), *Grab(Preview(), field).ref)) labels.push_back(RefLabel(o->Id()));
    return labels;
  }
};

TEST_F(FieldTargetsTest, RefLabelNamesTheTargetByItsPath) {
  GameObject* end = Find("First/End");
  EXPECT_EQ(RefLabel(ObjectId{}), "(none)");
  EXPECT_EQ(RefLabel(end->Id()), "First/End");
  EXPECT_EQ(RefLabel(Find("Road")->GetComponent<ChunkPreview>()->Id()), "Road#ChunkPreview");
  // The id is copied out first because `end` dangles after DestroyImmediate(); an id can still be
  // looked up and found missing.
  ObjectId gone = end->Id();
  engine.scene().DestroyImmediate(end);
  EXPECT_EQ(RefLabel(gone), "(missing)");
}

TEST_F(FieldTargetsTest, CandidatesAreWhatTheFieldAcceptsInSceneOrder) {
  EXPECT_EQ(CandidateLabels("chunkManager"), std::vector<std::string>{"Road#ChunkManager"});
  EXPECT_EQ(CandidateLabels("firstPrefab"), std::vector<std::string>{"First#Chunk"});
  // This field takes any game object, so children are listed too, each after its parent.
  EXPECT_EQ(CandidateLabels("chunkParent"),
            (std::vector<std::string>{"Road", "First", "First/Begin", "First/End", "Camera"}));

  // The preview's own chunks are offered once laid; an object on its way out is not.
  Preview().build = true;
  engine.Frame(0.1f);
  // Both chunks carry the same label: candidates are separate objects and are not merged by name.
  EXPECT_EQ(CandidateLabels("firstPrefab"),
            (std::vector<std::string>{"First#Chunk", "Chunk Preview/Block#Chunk", "Chunk Preview/Block#Chunk"}));
  // No frame runs after this Destroy(), so the row has to drop out of the candidates as soon as it
  // is marked.
  engine.scene().Destroy(Find("Chunk Preview"));
  EXPECT_EQ(CandidateLabels("firstPrefab"), std::vector<std::string>{"First#Chunk"});
}

TEST_F(FieldTargetsTest, AssetNamesListTheKindFromContent) {
  EXPECT_EQ(AssetNames(*content, "template"), std::vector<std::string>{"Block"});
  EXPECT_EQ(AssetNames(*content, "material"), (std::vector<std::string>{"Grey", "Red"}));
  EXPECT_TRUE(AssetNames(*content, "sprite").empty());
}

TEST_F(FieldTargetsTest, AssignAssetPointsAtTheNamedAssetOrClears) {
  MeshRenderer* renderer = Find("First")->GetComponent<MeshRenderer>();
  AssetRef<Material>& material = renderer->materials[0];
  ASSERT_EQ(material.name, "Red");

  // An unknown name fails and leaves both the stored name and the resolved material as they were.
  EXPECT_FALSE(AssignAsset(material, *content, "Blue"));
  EXPECT_EQ(material.name, "Red");
  EXPECT_EQ(material.Get(), content->Find<Material>("Red"));

  EXPECT_TRUE(AssignAsset(material, *content, "Grey"));
  EXPECT_EQ(material.name, "Grey");
  EXPECT_EQ(material.Get(), content->Find<Material>("Grey"));

  EXPECT_TRUE(AssignAsset(material, *content, ""));
  EXPECT_TRUE(material.name.empty());
  EXPECT_FALSE(material);

  TemplateRef& chunk = Preview().chunksToSpawn[1];
  EXPECT_TRUE(AssignAsset(chunk, *content, "Block"));
  EXPECT_EQ(chunk.Get(), content->FindTemplate("Block"));
  EXPECT_FALSE(AssignAsset(chunk, *content, "Grey")) << "a material is no template";
}

}  // namespace
}  // namespace lf::test
