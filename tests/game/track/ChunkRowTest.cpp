/*
 * Calls ChunkRow directly, without a placer or movement, and checks which chunks it holds and
 * which objects are left in the scene. Lay adopts the first chunk and attaches straight ones
 * behind it, so all ends are known numbers. Begins shows the row itself, while the child count of
 * `road` shows the objects. Removed chunks are counted only after EndFrame.
 */
#include "game/track/ChunkRow.h"

#include "TrackFixture.h"

namespace lf::test {
namespace {

// A row of 10-unit chunks in a loaded scene, built by hand so each call's effect shows alone.
class ChunkRowTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    engine.scene().Load([this](Scene& s) {
      road = s.CreateObject("Road");
      // Made as a child of the road, so the child counts below include this chunk too.
      first = s.Instantiate(*firstTemplate, Vec3(0, 0, -10), kIdentity, road)->GetComponent<Chunk>();
    });
  }
  Scene& scene() { return engine.scene(); }
  // A row of the first chunk and `count` more, ends at z = 0, 10, 20 ...
  void Lay(int count) {
    row.Adopt(*first);
    for (int i = 0; i < count; ++i) row.AttachAtEnd(scene(), *straight, road, nullptr);
  }
  // Begin z of each chunk, nearest first.
  std::vector<float> Begins() const {
    std::vector<float> z;
    for (const Ref<Chunk>& c : row.Chunks()) z.push_back(c->transform().Position().z);
    return z;
  }
  // A frame of no length lets pending destruction finish while the chunks stay where they are.
  void EndFrame() { engine.Frame(0.0f); }

  GameObject* road = nullptr;
  Chunk* first = nullptr;
  ChunkRow row;
};

TEST_F(ChunkRowTest, AttachesEachChunkOnTheEndOfTheLast) {
  EXPECT_FALSE(row.EndsBefore(1000.0f)) << "an empty row has no end";
  Lay(2);
  EXPECT_EQ(Begins(), (std::vector<float>{-10.0f, 0.0f, 10.0f}));
  EXPECT_EQ(road->ChildCount(), 3u);
  // The last chunk ends at 20. The comparison is strict, so an end exactly on the limit does not
  // count as before it.
  EXPECT_TRUE(row.EndsBefore(20.5f));
  EXPECT_FALSE(row.EndsBefore(20.0f));
  // The given place wins over the end of the row, so a gap from 20 to 50 is left.
  Chunk& placed = row.AttachAt(scene(), *straight, road, Vec3(0, 0, 50), nullptr);
  EXPECT_FLOAT_EQ(placed.transform().Position().z, 50.0f);
  EXPECT_EQ(&row.Last(), &placed);
}

TEST_F(ChunkRowTest, DropsOnePassedChunkACallAndKeepsTheLast) {
  Lay(2);
  // The ends are 0, 10 and 20, so only the first is below 5.
  row.DropPassed(scene(), 5.0f);
  EXPECT_EQ(Begins(), (std::vector<float>{0.0f, 10.0f})) << "only the first had its end behind";
  // All ends are behind 100 now. The first call drops one chunk, and the second finds a single
  // chunk left and keeps it.
  row.DropPassed(scene(), 100.0f);
  row.DropPassed(scene(), 100.0f);
  EXPECT_EQ(Begins(), (std::vector<float>{10.0f})) << "the last chunk stays, so the row can grow";
  EndFrame();
  EXPECT_EQ(road->ChildCount(), 1u) << "the dropped chunks are destroyed";
}

TEST_F(ChunkRowTest, CutsFromTheFarEndAndKeepsTheNearest) {
  Lay(3);
  // The ends are 0, 10, 20 and 30.
  row.CutBeyond(scene(), 25.0f);
  EXPECT_EQ(Begins(), (std::vector<float>{-10.0f, 0.0f, 10.0f})) << "only the chunk ending at 30 lies beyond";
  // Now each end lies beyond the limit, yet the nearest chunk has to stay.
  row.CutBeyond(scene(), -100.0f);
  EXPECT_EQ(Begins(), (std::vector<float>{-10.0f}));
  EndFrame();
  EXPECT_EQ(road->ChildCount(), 1u);
}

TEST_F(ChunkRowTest, DestroyAllEmptiesTheRowWhileClearOnlyForgetsIt) {
  Lay(1);
  row.Clear();
  EndFrame();
  EXPECT_TRUE(row.Empty());
  EXPECT_EQ(road->ChildCount(), 2u);
  // Adopts the first chunk again and adds a new one, so the road has three children. DestroyAll
  // takes the two in the row and leaves the straight one that Clear forgot.
  Lay(1);
  row.DestroyAll(scene());
  EndFrame();
  EXPECT_TRUE(row.Empty());
  EXPECT_EQ(road->ChildCount(), 1u) << "the second row goes; the chunk only forgotten stays";
}

}  // namespace
}  // namespace lf::test
