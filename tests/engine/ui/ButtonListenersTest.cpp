/*
 * Attaches listeners to two buttons through one ButtonListeners, destroys one button, and checks
 * by click totals that the destructor takes back only what that object added.
 */
#include "engine/ui/ButtonListeners.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

TEST(ButtonListeners, RemoveAllTakesBackEveryListenerItAddedAndSkipsButtonsGone) {
  Scene scene;
  Button* kept = scene.CreateObject("Kept")->AddComponent<Button>();
  GameObject* doomed = scene.CreateObject("Doomed");
  Button* gone = doomed->AddComponent<Button>();
  int clicks = 0;
  kept->onClick.AddListener([&] { clicks += 100; });  // someone else's: stays
  {
    ButtonListeners listeners;
    listeners.Add(kept, [&] { ++clicks; });
    listeners.Add(gone, [&] { ++clicks; });
    listeners.Add(Ref<Button>(), [&] { ++clicks; });
    EXPECT_EQ(listeners.Count(), 2u);
    ButtonListeners copy = listeners;
    EXPECT_EQ(copy.Count(), 0u) << "a copy does not own the original's listeners";
    kept->Click();
    EXPECT_EQ(clicks, 101);
    // Destroyed while `listeners` still refers to its button, so the destructor has to cope with
    // one that is gone. The next click then adds only the outside 100: 101 becomes 201.
    scene.DestroyImmediate(doomed);
  }  // the destructor removes what is left
  kept->Click();
  EXPECT_EQ(clicks, 201);
  EXPECT_EQ(kept->onClick.Count(), 1u);
}

}  // namespace
}  // namespace lf
