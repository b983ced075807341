/*
 * Saves real stores in a temporary folder, first from a watched thread and then from another, and
 * compares the total count of syncs with the watched thread's own, along with the time the delayed
 * syncs took.
 */
#include "engine/store/SyncDelayVfs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

// One test in its own process: the hook stays in for the rest of the process once installed.
TEST(SyncDelayVfs, SyncsTakeTheDelayAndOnlyTheWatchedThreadsCallsAreCounted) {
  constexpr std::chrono::milliseconds kDelay{15};
  SyncDelayVfs::Install(kDelay);
  TempFolder folder;
  SyncDelayVfs::Watch(std::this_thread::get_id());

  const auto start = std::chrono::steady_clock::now();
  {
    KeyValueStore store(folder.path());
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
  }
  const auto took = std::chrono::steady_clock::now() - start;
  // Read after the store has closed, so syncs made while closing are in both the count and the
  // measured time; it is also the baseline for the second thread's save.
  const SyncDelayVfs::Counts watched = SyncDelayVfs::Watched();
  EXPECT_GE(watched.syncs, 1u);
  EXPECT_GE(watched.locks, 1u);
  EXPECT_EQ(SyncDelayVfs::Syncs(), watched.syncs);
  // One sync means at least 15 ms, two at least 30.
  EXPECT_GE(took, kDelay * watched.syncs);

  std::thread other([&] {
    KeyValueStore store(folder.path());
    store.SetInt("Level", 4);
    EXPECT_TRUE(store.Save());
  });
  other.join();
  EXPECT_EQ(SyncDelayVfs::Watched().syncs, watched.syncs) << "another thread's syncs are not the watched one's";
  EXPECT_GT(SyncDelayVfs::Syncs(), watched.syncs);
  EXPECT_EQ(KeyValueStore(folder.path()).GetInt("Level", 0), 4) << "the files are the platform's, unchanged";
}

}  // namespace
}  // namespace lf
