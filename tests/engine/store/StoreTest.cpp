#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace lf {
namespace {

class StoreTest : public testing::Test {
 protected:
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
  Store::DeleteAll();
  EXPECT_TRUE(Store::Save());
  Store::Open(folder.path());
  EXPECT_EQ(6, Store::GetInt("Level", 0));
}

// A platform whose files live in memory until flushed hears each save, and only saves: the
// writes themselves stay pending until then.
TEST_F(StoreTest, OnSavedHearsEachSaveThatReachedTheFile) {
  Store::Open(folder.path());
  int saves = 0;
  Store::SetOnSaved([&saves] { ++saves; });
  Store::SetInt("Level", 2);
  EXPECT_EQ(saves, 0);
  ASSERT_TRUE(Store::Save());
  ASSERT_TRUE(Store::Save());
  EXPECT_EQ(saves, 2);
  Store::SetOnSaved(nullptr);
  ASSERT_TRUE(Store::Save());
  EXPECT_EQ(saves, 2);
}

TEST_F(StoreTest, FloatsComeBackExactlyFromTheFile) {
  const float values[] = {0.8f, 0.0f, -0.0f, 1.0f / 3.0f, 1e-30f, -2.5f};
  Store::Open(folder.path());
  for (size_t i = 0; i < std::size(values); ++i) Store::SetFloat("F" + std::to_string(i), values[i]);
  ASSERT_TRUE(Store::Save());
  Store::Open(folder.path());
  for (size_t i = 0; i < std::size(values); ++i) {
    float read = Store::GetFloat("F" + std::to_string(i), 7.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(values[i])) << values[i];
  }
  EXPECT_EQ(Store::GetFloat("Absent", 0.8f), 0.8f);
}

}  // namespace
}  // namespace lf
