/*
 * Checks the table that names the collision layers and records which pairs of them interact. Each
 * test builds a table of its own, either by setters or from a list of names and a matrix of masks,
 * and reads it back through the lookups, so no state passes between tests.
 */
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

namespace lf::test {
namespace {

TEST(PhysicsLayersTest, NamesAreUniqueAndFoundByName) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  EXPECT_TRUE(layers.SetName(8, "Enemy"));
  EXPECT_EQ(layers.IndexOf("Enemy"), 8);
  EXPECT_FALSE(layers.SetName(9, "Enemy")) << "a second layer of the same name";
  EXPECT_EQ(layers.Name(9), "");
  EXPECT_TRUE(layers.SetName(8, "Enemy")) << "naming a layer what it is already called";
  // Clearing a name gives it up, so the lookup below must report -1 instead of the old 8.
  EXPECT_TRUE(layers.SetName(8, ""));
  EXPECT_EQ(layers.IndexOf("Enemy"), -1);
  EXPECT_EQ(layers.IndexOf(""), -1) << "unnamed layers are not found by an empty name";
}

TEST(PhysicsLayersTest, MaskOfNamesIsEmptyWhenAnyNameIsUnknown) {
  PhysicsLayers layers;
  layers.SetName(3, "Player");
  layers.SetName(31, "Top");
  // Layers 0, 3 and 31 set the bits 1, 8 and 0x80000000, which covers the top bit of the mask as
  // well.
  EXPECT_EQ(layers.MaskOf({"Default", "Player", "Top"}), (LayerMask{1u | 8u | 0x80000000u}));
  EXPECT_EQ(layers.MaskOf(std::vector<std::string>{"Player"}), LayerMask::Of(3));
  EXPECT_EQ(layers.MaskOf({}), LayerMask{});
  EXPECT_FALSE(layers.MaskOf({"Player", "Nope"}));
}

TEST(PhysicsLayersTest, FromTableTakesNamesAndPairsAndKeepsDefaultsPastTheList) {
  std::array<LayerMask, kLayerCount> matrix;
  matrix.fill(LayerMask::All());
  // Each pair is stored twice, as bit 2 of row 1 and bit 1 of row 2, so both are cleared.
  matrix[1].bits &= ~LayerMask::Of(2).bits;
  matrix[2].bits &= ~LayerMask::Of(1).bits;
  PhysicsLayers layers = PhysicsLayers::FromTable({"Default", "Player", "", "Enemy"}, matrix);
  EXPECT_EQ(layers.IndexOf("Player"), 1);
  EXPECT_EQ(layers.Name(2), "") << "an unnamed layer stays unnamed";
  EXPECT_EQ(layers.IndexOf("Enemy"), 3);
  EXPECT_EQ(layers.Name(4), "") << "past the list";
  EXPECT_FALSE(layers.Interacts(1, 2));
  EXPECT_FALSE(layers.Interacts(2, 1));
  EXPECT_TRUE(layers.Interacts(1, 3));
  EXPECT_TRUE(layers.Interacts(31, 0));

  PhysicsLayers unnamedFirst = PhysicsLayers::FromTable({""}, matrix);
  EXPECT_EQ(unnamedFirst.IndexOf("Default"), -1) << "the table's names replace the defaults";
}

TEST(PhysicsLayersTest, MatrixIsSymmetricAndAllInteractByDefault) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.InteractionMask(17), LayerMask::All());
  // Written as (2, 5) and read as (5, 2), so storing only one half would fail.
  layers.SetInteracts(2, 5, false);
  EXPECT_FALSE(layers.Interacts(5, 2));
  EXPECT_FALSE(layers.InteractionMask(2).Contains(5));
  EXPECT_TRUE(layers.Interacts(2, 2));
  layers.SetInteracts(5, 2, true);
  EXPECT_TRUE(layers.Interacts(2, 5));
}

}  // namespace
}  // namespace lf::test
