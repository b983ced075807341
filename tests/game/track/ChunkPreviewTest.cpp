/*
 * Runs ChunkPreview in the scene's edit mode, where setting one of its switches makes the next
 * frame lay a row of chunks. LoadPreview sets up a first chunk, the list to lay and, if asked, a
 * parent. Tick sets a switch and runs the frame, and the tests then look at the parent's children.
 */
#include "game/track/ChunkPreview.h"

#include "TrackFixture.h"

namespace lf::test {
namespace {

class ChunkPreviewTest : public TrackFixture {
 protected:
  // Edit mode is switched on before the load, so the component never runs as in play. The first
  // chunk begins at -10 and ends at 0, which is where the list starts.
  void LoadPreview(std::vector<std::string> names, bool designerParent) {
    std::vector<TemplateRef> list;
    for (auto& n : names) list.push_back(Template(n));
    engine.scene().SetEditMode(true);
    engine.scene().Load([&](Scene& s) {
      GameObject* first = s.Instantiate(*firstTemplate, Vec3(0, 0, -10), kIdentity);
      preview = s.CreateObject("Preview")->AddComponent<ChunkPreview>();
      preview->firstPrefab = {first->GetComponent<Chunk>()};
      preview->chunksToSpawn = list;
      if (designerParent) preview->chunkParent = s.CreateObject("Designer Parent");
    });
  }
  // Takes the switch as a member pointer, so build and rebuild go through the same steps and the
  // same check.
  void Tick(bool ChunkPreview::*sw) {
    preview->*sw = true;
    engine.Frame(kDt);
    EXPECT_FALSE(preview->*sw) << "a switch clears itself after use";
  }
  GameObject* Parent() const { return preview->chunkParent.Get(); }
  ChunkPreview* preview = nullptr;
};

TEST_F(ChunkPreviewTest, BuildInEditModeLaysTheListBehindTheFirstChunks) {
  LoadPreview({"A", "B"}, false);
  Tick(&ChunkPreview::build);
  ASSERT_NE(Parent(), nullptr) << "a missing parent is created";
  ASSERT_EQ(Parent()->ChildCount(), 2u);
  EXPECT_FLOAT_EQ(Parent()->Child(0)->transform().Position().z, 0.0f);
  EXPECT_FLOAT_EQ(Parent()->Child(1)->transform().Position().z, 10.0f);
}

TEST_F(ChunkPreviewTest, BuildingTwiceLaysASecondRowOverTheFirst) {
  LoadPreview({"A", "B"}, false);
  Tick(&ChunkPreview::build);
  Tick(&ChunkPreview::build);
  ASSERT_EQ(Parent()->ChildCount(), 4u);
  // The third child is the first of the second row. It lies at 0 because each build starts from
  // the first chunks and not from the end of what is already laid.
  EXPECT_FLOAT_EQ(Parent()->Child(2)->transform().Position().z, 0.0f);
}

TEST_F(ChunkPreviewTest, RebuildDestroysTheDesignersParentAtOnceAndMakesANewOne) {
  LoadPreview({"A"}, true);
  // An ObjectRef turns false once its object is destroyed, which a plain pointer could not show.
  ObjectRef designerParent = Parent();
  Tick(&ChunkPreview::rebuild);
  EXPECT_FALSE(designerParent);
  ASSERT_NE(Parent(), nullptr);
  EXPECT_EQ(Parent()->ChildCount(), 1u);
}

TEST_F(ChunkPreviewTest, EmptyListStillCreatesTheParent) {
  LoadPreview({}, false);
  Tick(&ChunkPreview::build);
  ASSERT_NE(Parent(), nullptr);
  EXPECT_EQ(Parent()->ChildCount(), 0u);
}

}  // namespace
}  // namespace lf::test
