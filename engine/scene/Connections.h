#pragma once
// Connections: the connections one owner holds, dropped all at once. Every component has one,
// which the scene clears at the component's teardown, so a listener of a component cannot
// outlive it. A copy (a component cloned from a template) starts empty: the listeners it
// would name belong to the original.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/scene/Connection.h"
#include "engine/scene/SceneHeap.h"

namespace lf {

class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) {}
  Connections& operator=(const Connections&) { return *this; }

  void Add(Connection connection) { held_.push_back(std::move(connection)); }
  // Disconnects every one held. Taken out first, so a listener dropped along the way may
  // add to this holder again.
  void Clear() {
    std::vector<Connection, SceneAllocator<Connection>> dropped;
    dropped.swap(held_);
  }
  size_t Count() const { return held_.size(); }

 private:
  std::vector<Connection, SceneAllocator<Connection>> held_;  // with the component, on the SceneHeap
};

}  // namespace lf
