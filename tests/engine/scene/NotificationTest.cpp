/*
 * Checks which listeners a raise reaches when the set changes while it runs, and that a copied
 * notification starts with no listeners.
 */
#include "engine/scene/Notification.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lf {
namespace {

using ::testing::ElementsAre;

TEST(Notification, CallsInOrderSkipsListenersRemovedMidRaiseAndDefersNewOnes) {
  Notification<int> n;
  std::vector<std::string> calls;
  Connection a, b, c, late;
  a = n.Add([&](int v) {
    calls.push_back("a" + std::to_string(v));
    b.Disconnect();
    // Added during Raise(1), so its first call comes with Raise(2), after c.
    late = n.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  b = n.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  c = n.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  n.Raise(1);
  EXPECT_THAT(calls, ElementsAre("a1", "c1"));
  calls.clear();
  // Were a still connected, Raise(2) would log a2 and put another listener in late.
  a.Disconnect();
  n.Raise(2);
  EXPECT_THAT(calls, ElementsAre("c2", "late2"));
}

TEST(Notification, CopyStartsWithoutListeners) {
  Notification<> n;
  Connection listening = n.Add([] {});
  Notification<> copy = n;
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(n.Count(), 1u);
}

}  // namespace
}  // namespace lf
