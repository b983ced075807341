/*
 * Builds widgets under a test canvas, runs one Layout over the scene and compares each widget's
 * Rect with window pixels worked out by hand. The first test covers anchors, pivot and size at two
 * window sizes; the second covers nesting. Rects are read only after Layout, which computes them.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/UiTestScene.h"

namespace lf {
namespace {

struct LayoutCase {
  const char* name;
  // The size is the anchor span plus sizeDelta, and y grows downwards. For the bottom bar the span
  // is 540 x 0, so the size is 500 x 60; the pivot (0.5, 1) sits at (270, 960 - 10), which gives x
  // 20 to 520 and y 890 to 950.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Expected rect on the 540 x 960 reference screen and on a 1080 x 1920 one (scale 2).
  UiRect atReference;
  UiRect atDouble;
};

// A canvas with reference 540 x 960 laid out at two window sizes.
TEST(RectTransform, AnchoredLayoutFollowsTheWindowSize) {
  // In the last case the width would be 540 - 2000, which is negative, so it becomes 0 at the
  // pivot, x = 270.
  const LayoutCase cases[] = {
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 50},
       {{20, 30}, {120, 80}}, {{40, 60}, {240, 160}}},
      {"top-right corner, pivot right", {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {100, 50},
       {{420, 30}, {520, 80}}, {{840, 60}, {1040, 160}}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       {{170, 430}, {370, 530}}, {{340, 860}, {740, 1060}}},
      {"bottom bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60},
       {{20, 890}, {520, 950}}, {{40, 1780}, {1040, 1900}}},
      {"full screen inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
       {{10, 10}, {530, 950}}, {{20, 20}, {1060, 1900}}},
      {"inset larger than the parent collapses", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2000, 0},
       {{270, 0}, {270, 960}}, {{540, 0}, {540, 1920}}},
  };
  for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 1920)}) {
    test::UiTestScene ui(screen);
    std::vector<RectTransform*> widgets;
    for (const LayoutCase& c : cases) {
      auto* rt = ui.scene.CreateObject(c.name, ui.canvasObject)->AddComponent<RectTransform>();
      rt->SetAnchors(c.anchorMin, c.anchorMax);
      rt->pivot = c.pivot;
      rt->anchoredPosition = c.anchoredPosition;
      rt->sizeDelta = c.sizeDelta;
      widgets.push_back(rt);
    }
    ui.ui.Layout(ui.scene);
    for (size_t i = 0; i < widgets.size(); ++i) {
      const UiRect& expected = screen.x == 540 ? cases[i].atReference : cases[i].atDouble;
      EXPECT_EQ(widgets[i]->Rect(), expected) << cases[i].name << " at " << screen.x << " x " << screen.y;
    }
  }
}

TEST(RectTransform, ChildrenLayOutInsideTheirParentsRect) {
  test::UiTestScene ui({1080, 1920});
  GameObject* panel = ui.Widget("Panel", {100, 200}, {300, 400});
  auto* child = ui.scene.CreateObject("Fill", panel)->AddComponent<RectTransform>();
  // The margin is in reference units: 10 becomes 20 pixels at scale 2, so the child's left edge is
  // 200 + 20 and its right edge 800 - 20.
  child->Stretch(10.0f);
  // An object without a RectTransform passes its parent's rect on.
  GameObject* group = ui.scene.CreateObject("Group", panel);
  GameObject* leaf = ui.Widget("Leaf", {0, 0}, {50, 50}, group);
  ui.ui.Layout(ui.scene);
  EXPECT_EQ(panel->GetComponent<RectTransform>()->Rect(), (UiRect{{200, 400}, {800, 1200}}));
  EXPECT_EQ(child->Rect(), (UiRect{{220, 420}, {780, 1180}}));
  EXPECT_EQ(leaf->GetComponent<RectTransform>()->Rect(), (UiRect{{200, 400}, {300, 500}}));
}

}  // namespace
}  // namespace lf
