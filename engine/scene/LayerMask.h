#pragma once
// A set of the 32 scene layers, as a bit set; layer names come from content.
#include <cstdint>

namespace lf {

inline constexpr int kLayerCount = 32;

struct LayerMask {
  uint32_t bits = 0;

  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  constexpr bool Contains(int layer) const { return (bits >> layer) & 1u; }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace lf
