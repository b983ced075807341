/*
 * Keeps layer names unique and the interaction matrix symmetric, with one mask row per layer.
 * After construction, names change through SetName and rows through SetInteracts, FromTable
 * included.
 */
#include "engine/physics/PhysicsLayers.h"

#include <cassert>

namespace lf {

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  rows_.fill(LayerMask::All());
}

PhysicsLayers PhysicsLayers::FromTable(const std::vector<std::string>& names,
                                       const std::array<LayerMask, kLayerCount>& matrix) {
  assert(names.size() <= size_t(kLayerCount) && "PhysicsLayers::FromTable: more names than layers");
  PhysicsLayers layers;
  for (size_t i = 0; i < names.size(); ++i) layers.SetName(static_cast<int>(i), names[i]);
  // Each pair is visited as (a, b) and as (b, a), and each visit writes both rows, so the later
  // one decides; a symmetric matrix gives the same answer twice.
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = 0; b < kLayerCount; ++b) layers.SetInteracts(a, b, matrix[a].Contains(b));
  return layers;
}

int PhysicsLayers::Checked(int layer) {
  assert(layer >= 0 && layer < kLayerCount && "PhysicsLayers: layer index out of range");
  return layer;
}

bool PhysicsLayers::SetName(int layer, std::string_view name) {
  Checked(layer);
  int owner = IndexOf(name);
  // Giving a layer its own name again passes. IndexOf returns -1 for an empty name, so several
  // layers can be unnamed.
  if (owner >= 0 && owner != layer) return false;
  names_[layer] = std::string(name);
  return true;
}

const std::string& PhysicsLayers::Name(int layer) const { return names_[Checked(layer)]; }

int PhysicsLayers::IndexOf(std::string_view name) const {
  // Unnamed layers hold empty strings; without this the first of them would match.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

std::optional<LayerMask> PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = IndexOf(name);
    if (layer < 0) return std::nullopt;
    mask = mask | LayerMask::Of(layer);
  }
  return mask;
}

std::optional<LayerMask> PhysicsLayers::MaskOf(const std::vector<std::string>& names) const {
  LayerMask mask;
  for (const std::string& name : names) {
    int layer = IndexOf(name);
    if (layer < 0) return std::nullopt;
    mask = mask | LayerMask::Of(layer);
  }
  return mask;
}

void PhysicsLayers::SetInteracts(int a, int b, bool interacts) {
  Checked(a);
  Checked(b);
  if (interacts) {
    // For a = 3 and b = 5, row 3 gains bit 5 and row 5 gains bit 3.
    rows_[a].bits |= 1u << b;
    rows_[b].bits |= 1u << a;
  } else {
    rows_[a].bits &= ~(1u << b);
    rows_[b].bits &= ~(1u << a);
  }
}

}  // namespace lf
