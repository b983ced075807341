/*
 * Checks that a notification calls its listeners in the order they were added, copes with changes
 * made during a raise, and does not hand its listeners to a copy.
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
  // Only the addresses are used, as the keys by which listeners are removed.
  int a = 0, b = 0, c = 0, late = 0;
  n.Add(&a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    // B is removed before its turn and late is added for the next raise, which gives a1, c1. With
    // A removed as well, the second raise gives c2, late2.
    n.Remove(&b);
    n.Add(&late, [&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  n.Add(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  n.Add(&c, [&](int v) { calls.push_back("c" + std::to_string(v)); });
  n.Raise(1);
  EXPECT_THAT(calls, ElementsAre("a1", "c1"));
  calls.clear();
  n.Remove(&a);
  n.Raise(2);
  EXPECT_THAT(calls, ElementsAre("c2", "late2"));
}

TEST(Notification, CopyStartsWithoutListeners) {
  Notification<> n;
  n.Add(&n, [] {});
  Notification<> copy = n;
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(n.Count(), 1u);
}

}  // namespace
}  // namespace lf
