#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <bit>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>

#include "engine/runtime/BackgroundWriter.h"

#include "support/TempFolder.h"

namespace lf {
namespace {

class StoreTest : public testing::Test {
 protected:
  // Runs before the folder member is destroyed, so the store has let go of its file by then.
  void TearDown() override { Store::Close(); }
  TempFolder folder;
};

TEST_F(StoreTest, BeforeOpenItIsAnEmptyMemoryStore) {
  Store::Close();
  EXPECT_FALSE(Store::HasKey("Level"));
  EXPECT_EQ(1, Store::GetInt("MaxHealth", 1));
  Store::SetInt("MaxHealth", 3);
  EXPECT_TRUE(Store::Save());
  EXPECT_EQ(3, Store::GetInt("MaxHealth", 1));
  EXPECT_TRUE(Store::Current().FilePath().empty());
}

TEST_F(StoreTest, OpenCloseAndReopenKeepOnlySavedValues) {
  Store::Open(folder.path());
  EXPECT_EQ(folder.path() / "save.db", Store::Current().FilePath());
  Store::SetInt("MoneyTotal", 40);
  ASSERT_TRUE(Store::Save());
  // Set after the save, so Close drops 45 and the reopened store reads 40.
  Store::SetInt("MoneyTotal", 45);
  Store::Close();
  EXPECT_FALSE(Store::HasKey("MoneyTotal"));

  Store::Open(folder.path());
  EXPECT_EQ(40, Store::GetInt("MoneyTotal", 0));
  Store::DeleteAll();
  ASSERT_TRUE(Store::Save());
  Store::Open(folder.path());  // reopening drops the old store first
  EXPECT_FALSE(Store::HasKey("MoneyTotal"));
}

TEST_F(StoreTest, UseMemoryStartsEmptyAndLeavesTheFileAlone) {
  Store::Open(folder.path());
  Store::SetInt("Level", 6);
  ASSERT_TRUE(Store::Save());
  Store::UseMemory();
  EXPECT_FALSE(Store::HasKey("Level"));
  // Clears and saves the memory store only, which is why the file still gives 6.
  Store::DeleteAll();
  EXPECT_TRUE(Store::Save());
  Store::Open(folder.path());
  EXPECT_EQ(6, Store::GetInt("Level", 0));
}

// A platform whose files live in memory until flushed hears each save, and only saves: the
// writes themselves stay pending until then.
TEST_F(StoreTest, OnSavedHearsEachSaveThatReachedTheFile) {
  Store::Open(folder.path());
  std::atomic<int> saves = 0;
  Store::SetOnSaved([&saves] { ++saves; });
  Store::SetInt("Level", 2);
  EXPECT_EQ(saves, 0);
  ASSERT_TRUE(Store::Save());
  ASSERT_TRUE(Store::Flush());
  ASSERT_TRUE(Store::Save());
  ASSERT_TRUE(Store::Flush());
  EXPECT_EQ(saves, 2);
  Store::SetOnSaved(nullptr);
  ASSERT_TRUE(Store::Save());
  ASSERT_TRUE(Store::Flush());
  EXPECT_EQ(saves, 2);
}

// Holds the shared writer inside a job until it is opened: the disk, as slow as it can be. The
// job shares the flag, since it may look at it once more after the holder has gone.
class HeldWriter {
 public:
  HeldWriter() {
    BackgroundWriter::Shared().Post([open = open_] {
      while (!*open) std::this_thread::sleep_for(std::chrono::microseconds(50));
    });
  }
  ~HeldWriter() { Open(); }
  void Open() { *open_ = true; }

 private:
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(false);
};

int ReadFromTheFile(const std::filesystem::path& folder, const char* key) {
  return KeyValueStore(folder).GetInt(key, -1);
}

// The game thread goes on while the disk is busy: its saves wait for the writer, its reads see
// every write at once, and the saves reach the file in order, the ones that queued together.
TEST_F(StoreTest, SaveReturnsWhileTheDiskIsBusyAndFlushWaitsForTheFile) {
  Store::Open(folder.path());
  Store::SetInt("Level", 1);
  ASSERT_TRUE(Store::Save());
  ASSERT_TRUE(Store::Flush());
  {
    HeldWriter held;
    for (int level = 2; level <= 5; ++level) {
      Store::SetInt("Level", level);
      Store::SetInt("Money", level * 10);
      ASSERT_TRUE(Store::Save());
    }
    Store::DeleteAll();
    Store::SetInt("Money", 7);
    EXPECT_EQ(Store::GetInt("Money", 0), 7);
    EXPECT_FALSE(Store::HasKey("Level"));
    EXPECT_EQ(ReadFromTheFile(folder.path(), "Level"), 1) << "nothing reached the file while the writer was held";
    ASSERT_TRUE(Store::Save());
  }
  ASSERT_TRUE(Store::Flush());
  EXPECT_EQ(ReadFromTheFile(folder.path(), "Level"), -1);
  EXPECT_EQ(ReadFromTheFile(folder.path(), "Money"), 7);
}

// Closing keeps the promise of every save made: what was handed over is written first.
TEST_F(StoreTest, CloseWritesTheSavesStillOnTheirWay) {
  Store::Open(folder.path());
  {
    HeldWriter held;
    Store::SetInt("Level", 4);
    ASSERT_TRUE(Store::Save());
    Store::SetInt("Level", 5);  // never saved
    held.Open();
    Store::Close();
  }
  EXPECT_EQ(ReadFromTheFile(folder.path(), "Level"), 4);
}

TEST_F(StoreTest, FloatsComeBackExactlyFromTheFile) {
  const float values[] = {0.8f, 0.0f, -0.0f, 1.0f / 3.0f, 1e-30f, -2.5f};
  Store::Open(folder.path());
  for (size_t i = 0; i < std::size(values); ++i) Store::SetFloat("F" + std::to_string(i), values[i]);
  ASSERT_TRUE(Store::Save());
  Store::Open(folder.path());
  for (size_t i = 0; i < std::size(values); ++i) {
    float read = Store::GetFloat("F" + std::to_string(i), 7.0f);
    // Bits are compared because 0.0f == -0.0f, so a lost sign would pass a plain float comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(values[i])) << values[i];
  }
  EXPECT_EQ(Store::GetFloat("Absent", 0.8f), 0.8f);
}

}  // namespace
}  // namespace lf
