#include "engine/physics/BulletHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace lf::test {
namespace {

struct Reuse {
  const char* name;
  size_t first;   // the size of the block given back
  size_t second;  // the size asked for next
  bool reused;
};

TEST(BulletHeap, AGivenBackBlockServesTheNextRequestItHolds) {
  const Reuse cases[] = {
      {"the same size", 100, 100, true},
      {"a smaller size of its class", 100, 70, true},
      {"a size of the class below", 100, 20, false},
      {"a larger size than it holds", 100, 200, false},
      {"the largest kept size", 512 * 1024, 512 * 1024, true},
  };
  for (const Reuse& c : cases) {
    SCOPED_TRACE(c.name);
    void* block = BulletHeap::Allocate(c.first);
    BulletHeap::Free(block);
    uint64_t before = BulletHeap::SystemAllocations();
    void* next = BulletHeap::Allocate(c.second);
    EXPECT_EQ(next == block, c.reused);
    EXPECT_EQ(BulletHeap::SystemAllocations() - before, c.reused ? 0u : 1u);
    BulletHeap::Free(next);
  }
}

TEST(BulletHeap, ManyBlocksMadeAndDroppedAgainComeFromTheLists) {
  std::vector<void*> blocks;
  auto round = [&] {
    for (size_t i = 0; i < 200; ++i) blocks.push_back(BulletHeap::Allocate(24 + 37 * i));
    for (void* b : blocks) BulletHeap::Free(b);
    blocks.clear();
  };
  round();
  uint64_t before = BulletHeap::SystemAllocations();
  round();
  EXPECT_EQ(BulletHeap::SystemAllocations(), before);
}

TEST(BulletHeap, BlocksFromElsewhereAndHugeOnesAreFreedAlike) {
  // A block of the system's own joins the lists; a block too large for them goes back.
  void* plain = std::malloc(100);  // holds at least 64 bytes
  BulletHeap::Free(plain);
  ASSERT_EQ(BulletHeap::Allocate(40), plain);
  void* huge = BulletHeap::Allocate(4 << 20);
  ASSERT_NE(huge, nullptr);
  BulletHeap::Free(huge);
  std::free(plain);  // and a kept block may go to the system's free
}

}  // namespace
}  // namespace lf::test
