/*
 * Pins the strings under which progress is saved and what an emptied store means to their readers.
 * The first test compares each key with a literal name, so renaming a key breaks it. The second
 * fills an in-memory store, deletes everything and reads each key back with its default. Store is
 * process-wide, so that test picks the memory store before its first write and closes it at the
 * end.
 */
#include "game/core/SaveKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/store/Store.h"

namespace lf {
namespace {

// The key strings are the format of every player's save file.
TEST(SaveKeys, EachKeyIsTheNameOfItsField) {
  const std::pair<const char*, const char*> keys[] = {
      {SaveKeys::Level, "Level"},
      {SaveKeys::PlayedLevels, "PlayedLevels"},
      {SaveKeys::CurrentHealth, "CurrentHealth"},
      {SaveKeys::MaxHealth, "MaxHealth"},
      {SaveKeys::WeaponUpgradeLevel, "WeaponUpgradeLevel"},
      {SaveKeys::MoneyTotal, "MoneyTotal"},
      {SaveKeys::MoneyUpgradeLevel, "MoneyUpgradeLevel"},
      {SaveKeys::SectionNumber, "SectionNumber"},
      {SaveKeys::Ambience, "Ambience"},
      {SaveKeys::FirstLaunch, "FirstLaunch"},
      {SaveKeys::Gen, "Gen"},
  };
  std::set<std::string> distinct;
  for (const auto& [key, expected] : keys) {
    EXPECT_STREQ(expected, key);
    distinct.insert(key);
  }
  // Two fields sharing one string would overwrite each other's value, and the set would then hold
  // fewer than 11 entries. A key added to the table needs this count raised too.
  EXPECT_EQ(11u, distinct.size());
}

// After the reset (delete everything, save) each key reads, with the default its readers use,
// as the starting progress of a new player.
TEST(SaveKeys, ResetStoreReadsAsTheStartingProgress) {
  struct Start {
    const char* key;
    int defaultAtRead;
    const char* meaning;
  };
  const Start starts[] = {
      {SaveKeys::Level, 0, "level counter 0"},
      {SaveKeys::PlayedLevels, 0, "no checkpoint crossed"},
      {SaveKeys::CurrentHealth, 1, "health 1"},
      {SaveKeys::MaxHealth, 1, "maximum health 1, armor level 0"},
      {SaveKeys::WeaponUpgradeLevel, 0, "weapon level 0"},
      {SaveKeys::MoneyTotal, 0, "no money"},
      {SaveKeys::MoneyUpgradeLevel, 0, "money level 0"},
      {SaveKeys::SectionNumber, 0, "section 0"},
      {SaveKeys::Ambience, 0, "ambience 0"},
      {SaveKeys::FirstLaunch, 1, "start screen shown"},
      {SaveKeys::Gen, 1, "the guy model"},
  };
  Store::UseMemory();
  // Writes a value that differs from the default, 7 for a default of 0 and 8 for 1, so a key that
  // survived the deletion could not pass for an absent one.
  for (const Start& start : starts) Store::SetInt(start.key, start.defaultAtRead + 7);
  ASSERT_TRUE(Store::Save());

  Store::DeleteAll();
  ASSERT_TRUE(Store::Save());
  for (const Start& start : starts) {
    EXPECT_FALSE(Store::HasKey(start.key)) << start.key;
    EXPECT_EQ(start.defaultAtRead, Store::GetInt(start.key, start.defaultAtRead)) << start.meaning;
  }
  Store::Close();
}

}  // namespace
}  // namespace lf
