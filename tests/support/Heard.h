#pragma once
// Heard<E, Seen>: for tests and benchmarks, every broadcast of one event class while it lives,
// each kept as what `read` takes from it (by default Seen{}, so a Heard<E> just counts).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Connection.h"
#include "game/core/EventManager.h"

namespace lf::test {

template <class E, class Seen = int>
class Heard {
 public:
  using Read = std::function<Seen(const E&)>;

  explicit Heard(Read read = [](const E&) { return Seen{}; })
      : read_(std::move(read)), listening_(EventManager::AddListener<E>(this, &Heard::On)) {}
  Heard(const Heard&) = delete;
  Heard& operator=(const Heard&) = delete;

  void On(E& e) {
    values.push_back(read_(e));
    if (onHeard) onHeard();
  }
  size_t Count() const { return values.size(); }
  const Seen& Last() const { return values.back(); }

  std::vector<Seen> values;
  std::function<void()> onHeard;  // runs inside the broadcast

 private:
  Read read_;
  Connection listening_;
};

}  // namespace lf::test
