#pragma once
// UiBatcher: reorders the UI's draw items so that items with the same texture follow each
// other wherever the picture stays the same, and so cost one draw call instead of one per
// texture change. An item may move earlier past items it does not overlap; it always stays
// above every earlier item it overlaps.
#include <cstddef>
#include <vector>

#include "engine/ui/UiRect.h"

namespace lf {

struct BatchItem {
  UiRect bounds;
  const void* texture = nullptr;
  int depth = 0;  // set by OrderForBatching
};

// Gives each item the lowest layer that keeps it above the earlier items it overlaps (a layer
// above those with another texture, the same layer as those with its own), and fills `order`
// with the item indices sorted by layer, then texture, then original position.
void OrderForBatching(std::vector<BatchItem>& items, std::vector<size_t>& order);

}  // namespace lf
