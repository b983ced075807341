#pragma once
// TriggerPairs: the trigger pairs that touch in this physics step, compared with the last step's
// to find entries and exits. A collider is known by its registration serial, so a collider
// registered again (re-enabled) makes new pairs. Once the lists have grown to the busiest
// step's size, a step allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lf {

class TriggerPairs {
 public:
  struct Side {
    int slot = -1;         // the collider's index in the world's table
    uint32_t serial = 0;   // its registration serial
  };
  struct Pair {
    Side a, b;  // a.serial < b.serial
    bool operator==(const Pair& o) const { return a.serial == o.a.serial && b.serial == o.b.serial; }
  };
  struct Event {
    Pair pair;
    bool enter = false;  // else exit
  };

  // Starts collecting this step's touching pairs.
  void BeginStep() { current_.clear(); }
  void Add(Side x, Side y);
  // Replaces `events` with this step's exits, then its entries, each in serial order, and makes
  // this step's pairs the ones the next step compares against.
  void EndStep(std::vector<Event>& events);
  // Forgets every pair (scene teardown).
  void Clear();

  size_t Count() const { return previous_.size(); }

 private:
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<Pair> entered_;
};

}  // namespace lf
