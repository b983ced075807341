/*
 * Checks a list whose items record their own index in a member. Removing an item leaves a null
 * slot, so the other indexes hold until Compact closes the gaps in order and rewrites the recorded
 * places. The tests compare three things after each step: the slots, the live names in order, and
 * the place stored in each item. The last test repeats this with owning pointers.
 */
#include "engine/scene/StableList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lf {
namespace {

using ::testing::ElementsAre;

struct Item {
  int name = 0;
  uint32_t place = kNotListed;
};
using List = StableList<Item*, &Item::place>;

std::vector<int> Names(const List& list) {
  std::vector<int> out;
  for (size_t i = 0; i < list.Size(); ++i)
    if (list[i]) out.push_back(list[i]->name);
  return out;
}

// Every item's recorded place points back at it.
void ExpectPlacesMatch(const List& list) {
  for (size_t i = 0; i < list.Size(); ++i)
    if (list[i]) {
      EXPECT_EQ(list[i]->place, i) << "item " << list[i]->name;
    }
}

TEST(StableList, RemovingLeavesAHoleAndKeepsTheOrderThroughCompaction) {
  std::vector<Item> items(6);
  List list;
  for (int i = 0; i < 6; ++i) {
    items[i].name = i;
    list.Add(&items[i]);
  }
  // Slots 1 and 4 turn null: Size still counts six slots, while Count sees the four live items.
  list.Remove(items[1]);
  list.Remove(items[4]);
  EXPECT_EQ(list.Size(), 6u) << "nothing moves before Compact";
  EXPECT_EQ(list.Count(), 4u);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_FALSE(List::Contains(items[1]));
  list.Compact();
  EXPECT_THAT(Names(list), ElementsAre(0, 2, 3, 5));
  EXPECT_EQ(list.Size(), 4u);
  ExpectPlacesMatch(list);
  list.Add(&items[1]);
  list.Remove(items[0]);
  list.Compact();
  EXPECT_THAT(Names(list), ElementsAre(2, 3, 5, 1)) << "a returning item goes to the end";
  ExpectPlacesMatch(list);
}

TEST(StableList, AWalkByIndexReachesItemsAddedDuringItAndSkipsRemovedOnes) {
  std::vector<Item> items(5);
  List list;
  for (int i = 0; i < 3; ++i) {
    items[i].name = i;
    list.Add(&items[i]);
  }
  items[3].name = 3;
  std::vector<int> seen;
  // Size is read afresh at each step, so item 3, appended during the visit to item 0, is still
  // reached. Item 1 is gone before its index comes up, which is why the null check is needed.
  for (size_t i = 0; i < list.Size(); ++i) {
    if (!list[i]) continue;
    seen.push_back(list[i]->name);
    if (list[i]->name == 0) {
      list.Remove(items[1]);
      list.Add(&items[3]);
    }
  }
  EXPECT_THAT(seen, ElementsAre(0, 2, 3));
}

TEST(StableList, CompactsWhenAQuarterIsHolesSoRemovalsStayCheapAndTheListBounded) {
  std::vector<Item> items(8);
  List list;
  for (auto& item : items) list.Add(&item);
  list.Remove(items[0]);
  list.CompactIfSparse();
  EXPECT_TRUE(list.HasHoles()) << "one hole in eight is left for later";
  // Two holes in eight reach the quarter, so this time the call compacts down to six slots.
  list.Remove(items[5]);
  list.CompactIfSparse();
  EXPECT_FALSE(list.HasHoles());
  EXPECT_EQ(list.Size(), 6u);
  ExpectPlacesMatch(list);
}

TEST(StableList, OwningPointersGiveTheItemBackOnRemove) {
  StableList<std::unique_ptr<Item>, &Item::place> list;
  for (int i = 0; i < 3; ++i) list.Add(std::make_unique<Item>(Item{i}));
  // The raw pointer is fetched first because Remove hands ownership out and leaves nothing in slot
  // 1.
  Item* middle = list[1].get();
  std::unique_ptr<Item> taken = list.Remove(*middle);
  EXPECT_EQ(taken.get(), middle);
  EXPECT_EQ(taken->place, kNotListed);
  list.Compact();
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_EQ(list[0]->name, 0);
  EXPECT_EQ(list[1]->name, 2);
  EXPECT_EQ(list[1]->place, 1u);
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace lf
