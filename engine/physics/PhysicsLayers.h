#pragma once
// PhysicsLayers: the names of the 32 physics layers and the matrix of which layer pairs
// interact. Both come from content; the world filters every collision, trigger and query
// through them.
//
// Defaults: layer 0 is named "Default", the others have no name, and every pair interacts.
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/LayerMask.h"

namespace lf {

class PhysicsLayers {
 public:
  PhysicsLayers();
  // From a layer table as content keeps it: names by layer number ("" for an unnamed layer;
  // layers past the list keep their defaults) and a symmetric matrix of interacting pairs.
  static PhysicsLayers FromTable(const std::vector<std::string>& names,
                                 const std::array<LayerMask, kLayerCount>& matrix);

  // Names a layer. False (and nothing changes) when another layer already has that name; an
  // empty name unnames the layer.
  bool SetName(int layer, std::string_view name);
  const std::string& Name(int layer) const;
  // The layer with that name, or -1.
  int IndexOf(std::string_view name) const;

  // The set of the named layers; empty when any name is unknown.
  std::optional<LayerMask> MaskOf(std::initializer_list<std::string_view> names) const;
  std::optional<LayerMask> MaskOf(const std::vector<std::string>& names) const;

  // The matrix is symmetric: setting (a, b) sets (b, a).
  void SetInteracts(int a, int b, bool interacts);
  bool Interacts(int a, int b) const { return rows_[Checked(a)].Contains(Checked(b)); }
  // Every layer that interacts with `layer`.
  LayerMask InteractionMask(int layer) const { return rows_[Checked(layer)]; }

  bool operator==(const PhysicsLayers&) const = default;

 private:
  static int Checked(int layer);

  std::array<std::string, kLayerCount> names_;
  std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace lf
