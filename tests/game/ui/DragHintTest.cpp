/*
 * Runs a drag hint for sixty frames of 1/60 s at time scale 0 and tracks how far its rect travels
 * sideways. With x starting at 10, a distance of 100 and a period of one second, it has to reach
 * about -90 and 110, keep its y, and end near 10 again.
 */
#include "game/ui/DragHint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace lf::test {
namespace {

// The hint is shown while the world stands still, so it must move in unscaled time.
TEST(DragHint, SwingsAboutItsPlaceWhileTheWorldStandsStill) {
  Engine engine;
  RectTransform* rect = nullptr;
  engine.scene().Load([&](Scene& s) {
    GameObject* finger = s.CreateObject("Finger");
    rect = finger->AddComponent<RectTransform>();
    rect->anchoredPosition = Vec2(10.0f, -300.0f);
    auto* hint = finger->AddComponent<DragHint>();
    hint->distance = 100.0f;
    hint->period = 1.0f;
  });
  Time::SetTimeScale(0.0f);
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Frame(1.0f / 60.0f);
    lowest = std::min(lowest, rect->anchoredPosition.x);
    highest = std::max(highest, rect->anchoredPosition.x);
    EXPECT_EQ(rect->anchoredPosition.y, -300.0f);
  }
  EXPECT_NEAR(lowest, 10.0f - 100.0f, 1.0f);
  EXPECT_NEAR(highest, 10.0f + 100.0f, 1.0f);
  EXPECT_NEAR(rect->anchoredPosition.x, 10.0f, 1.0f) << "back in the middle after a whole period";
  engine.scene().Unload();
  // The scale was set through a static call, not on this engine, so it is put back here.
  Time::Reset();
}

}  // namespace
}  // namespace lf::test
