#pragma once
// Heard<E>: for tests, every broadcast of one event class while it lives, each kept as one
// number of its payload (0 for events without one).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "game/core/EventManager.h"

namespace lf::test {

template <class E>
class Heard {
 public:
  explicit Heard(std::function<int(const E&)> value = [](const E&) { return 0; }) : value_(std::move(value)) {
    EventManager::AddListener<E>(this, &Heard::On);
  }
  ~Heard() { EventManager::RemoveListener<E>(this, &Heard::On); }
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  void On(E& e) {
    values.push_back(value_(e));
    if (onHeard) onHeard();
  }
  size_t Count() const { return values.size(); }

  std::vector<int> values;
  std::function<void()> onHeard;  // runs inside the broadcast

 private:
  std::function<int(const E&)> value_;
};

}  // namespace lf::test
