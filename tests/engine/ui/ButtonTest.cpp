/*
 * Connects listeners to a kept, a destroyed and an absent button and follows one click total
 * through their removal.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

TEST(Button, ListenToClicksConnectsToALiveButtonOnlyAndItsConnectionOutlivesTheButton) {
  Scene scene;
  Button* kept = scene.CreateObject("Kept")->AddComponent<Button>();
  GameObject* doomed = scene.CreateObject("Doomed");
  Button* gone = doomed->AddComponent<Button>();
  int clicks = 0;
  Connection others = kept->onClick.AddListener([&] { clicks += 100; });  // someone else's: stays
  {
    Connection onKept = ListenToClicks(kept, [&] { ++clicks; });
    Connection onGone = ListenToClicks(gone, [&] { ++clicks; });
    Connection onNone = ListenToClicks(Ref<Button>(), [&] { ++clicks; });
    EXPECT_FALSE(onNone.Held());
    kept->Click();
    // The other listener's 100 plus 1 from onKept.
    EXPECT_EQ(clicks, 101);
    scene.DestroyImmediate(doomed);
  }  // dropping them removes what is left, the gone button's harmlessly
  kept->Click();
  // Only the other listener's 100 joins the 101; onKept would have made it 202.
  EXPECT_EQ(clicks, 201);
  EXPECT_EQ(kept->onClick.Count(), 1u);
}

}  // namespace
}  // namespace lf
