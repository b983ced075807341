#include "engine/ui/UiBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lf {
namespace {

const char kSprites = 's', kFont = 'f';
const void* const S = &kSprites;
const void* const F = &kFont;

UiRect At(float x, float y, float w = 10.0f, float h = 10.0f) { return {{x, y}, {x + w, y + h}}; }

// Counts the texture changes along the drawing order: the draw calls it costs.
int Calls(const std::vector<BatchItem>& items, const std::vector<size_t>& order) {
  int calls = 0;
  const void* current = nullptr;
  for (size_t i : order)
    if (items[i].texture != current) {
      current = items[i].texture;
      ++calls;
    }
  return calls;
}

TEST(UiBatcher, SideBySideButtonsDrawFacesThenLabels) {
  // Three buttons, each a face with a label on it.
  std::vector<BatchItem> items = {{At(0, 0, 100, 50), S},   {At(10, 10, 80, 30), F},
                                  {At(120, 0, 100, 50), S}, {At(130, 10, 80, 30), F},
                                  {At(240, 0, 100, 50), S}, {At(250, 10, 80, 30), F}};
  std::vector<size_t> order;
  OrderForBatching(items, order);
  EXPECT_EQ(order, (std::vector<size_t>{0, 2, 4, 1, 3, 5}));
  EXPECT_EQ(Calls(items, order), 2) << "instead of 6";
}

TEST(UiBatcher, APanelOverTextStaysOverIt) {
  // HUD label, then a lose panel over the whole screen with its own label.
  std::vector<BatchItem> items = {{At(0, 0, 50, 20), S}, {At(5, 5, 40, 10), F},
                                  {At(0, 0, 500, 500), S}, {At(200, 200, 60, 20), F}};
  std::vector<size_t> order;
  OrderForBatching(items, order);
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(items[2].depth, 2);
}

TEST(UiBatcher, OverlapsOfOneTextureKeepTheirOrder) {
  // An icon over its face, both from the sprite atlas: one batch, icon after face.
  std::vector<BatchItem> items = {{At(0, 0, 100, 100), S}, {At(20, 20, 60, 60), S}, {At(300, 0), F}, {At(25, 25), S}};
  std::vector<size_t> order;
  OrderForBatching(items, order);
  auto pos = [&](size_t item) { return std::find(order.begin(), order.end(), item) - order.begin(); };
  EXPECT_LT(pos(0), pos(1));
  EXPECT_LT(pos(1), pos(3));
  EXPECT_EQ(Calls(items, order), 2);
}

TEST(UiBatcher, TouchingEdgesDoNotCountAsOverlap) {
  std::vector<BatchItem> items = {{At(0, 0), F}, {At(10, 0), S}, {At(20, 0), F}};
  std::vector<size_t> order;
  OrderForBatching(items, order);
  EXPECT_EQ(Calls(items, order), 2);
}

}  // namespace
}  // namespace lf
