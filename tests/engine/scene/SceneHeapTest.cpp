/*
 * Checks that memory given back to the scene's heap is used again, first with bare blocks and then
 * through objects that a scene spawns and destroys. FreshSlabs, read before and after, shows
 * whether a new slab was taken.
 */
#include "engine/scene/SceneHeap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Recorder.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"

namespace lf::test {
namespace {

TEST(SceneHeap, ABlockGivenBackServesTheNextRequestOfItsSizeClass) {
  void* first = SceneHeap::Allocate(40);
  SceneHeap::Free(first, 40);
  uint64_t fresh = SceneHeap::FreshSlabs();
  void* again = SceneHeap::Allocate(48);  // the same 16-byte class
  EXPECT_EQ(again, first);
  EXPECT_EQ(SceneHeap::FreshSlabs(), fresh);
  // In steps of 16 bytes, 40 rounds up to 48, while 80 lies two classes higher and cannot be
  // served by that block.
  void* other = SceneHeap::Allocate(80);
  EXPECT_NE(other, first);
  SceneHeap::Free(again, 48);
  SceneHeap::Free(other, 80);
}

TEST(SceneHeap, LargeBlocksAreNotKept) {
  constexpr size_t kLarge = SceneHeap::kLargest + 1;
  uint64_t fresh = SceneHeap::FreshSlabs();
  void* block = SceneHeap::Allocate(kLarge);
  SceneHeap::Free(block, kLarge);
  EXPECT_EQ(SceneHeap::FreshSlabs(), fresh) << "they come from operator new and go back to it";
}

// A spawn of what was destroyed before it reuses its memory: objects, components and their
// lists alike.
TEST(SceneHeap, RespawningADestroyedTemplateMakesNoHeapCalls) {
  auto templ = GameObject::CreateDetached("Shot");
  templ->AddComponent<Recorder>()->tag = "shot";
  for (int i = 0; i < 3; ++i) templ->AddChild("Part")->AddComponent<Recorder>()->tag = "part";
  Scene scene;
  scene.Load([](Scene& s) { s.CreateObject("World"); });
  GameObject* world = scene.Find("World");
  for (int round = 0; round < 3; ++round) {  // until the scene's own lists have grown
    scene.Destroy(scene.Instantiate(*templ, world));
    scene.RunStart();
    scene.RunEndOfFrame();
  }
  TakeLog();
  // TakeLog swaps the log's storage away, so room for the 20 entries to come is reserved after it.
  // The short tags keep entries within 14 characters, which common std::string implementations
  // store in place.
  Log().reserve(64);

  AllocationCounter allocations;
  scene.Destroy(scene.Instantiate(*templ, world));
  scene.RunStart();
  scene.RunEndOfFrame();
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(TakeLog().size(), 4u * 5u) << "each copy went through Awake, OnEnable, Start, OnDisable and OnDestroy";
}

}  // namespace
}  // namespace lf::test
