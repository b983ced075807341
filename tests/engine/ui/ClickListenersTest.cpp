/*
 * Pins down how a list of click listeners behaves when it is changed, destroyed or copied, mostly
 * by letting each listener append to a string that shows who ran and in what order.
 */
#include "engine/ui/ClickListeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiTestScene.h"

namespace lf {
namespace {

TEST(ClickListeners, RunInTheOrderAdded) {
  ClickListeners listeners;
  std::string calls;
  Connection a = listeners.AddListener([&] { calls += "a"; });
  Connection b = listeners.AddListener([&] { calls += "b"; });
  Connection c = listeners.AddListener([&] { calls += "c"; });
  listeners.Invoke();
  EXPECT_EQ(calls, "abc");

  b.Disconnect();
  b.Disconnect();  // already gone: nothing more
  EXPECT_EQ(listeners.Count(), 2u);
  calls.clear();
  listeners.Invoke();
  EXPECT_EQ(calls, "ac");
}

TEST(ClickListeners, ChangesDuringAClickApplyToTheNextClick) {
  ClickListeners listeners;
  std::string calls;
  // Declared ahead of the listeners because the first lambda captures them by reference; `second`
  // is only filled in afterwards, before the first Invoke. The vector keeps the late connections
  // alive, since dropping one would remove its listener.
  Connection first, second;
  std::vector<Connection> late;
  first = listeners.AddListener([&] {
    calls += "1";
    second.Disconnect();                                     // removed: does not run now
    late.push_back(listeners.AddListener([&] { calls += "late"; }));  // added: runs from the next click
  });
  second = listeners.AddListener([&] { calls += "2"; });
  listeners.Invoke();
  EXPECT_EQ(calls, "1");
  calls.clear();
  listeners.Invoke();
  // The second click appends "1", adds another late listener that has to wait, then runs the one
  // added by the first click.
  EXPECT_EQ(calls, "1late") << "the first listener adds another again";
}

TEST(ClickListeners, AListenerThatDestroysTheListStopsTheClick) {
  auto listeners = std::make_unique<ClickListeners>();
  int after = 0;
  // The list goes away while its own Invoke is still running, and both connections outlive it.
  Connection destroys = listeners->AddListener([&] { listeners.reset(); });
  Connection later = listeners->AddListener([&] { ++after; });
  listeners->Invoke();
  EXPECT_EQ(after, 0);
}

TEST(ClickListeners, CopiesStartWithoutListeners) {
  // Instantiate copies a button; the template's listeners belong to someone else.
  test::UiTestScene ui;
  Button* original = ui.AddButton("B", {0, 0}, {10, 10});
  int clicks = 0;
  Connection listening = original->onClick.AddListener([&] { ++clicks; });
  GameObject* copy = ui.scene.Instantiate(original->gameObject(), ui.canvasObject);
  auto* copied = copy->GetComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->onClick.Count(), 0u);
  // Click reports true even with no listener to run.
  EXPECT_TRUE(copied->Click());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace lf
