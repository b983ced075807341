#include "game/player/PlayerInputManager.h"

#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/PlayerSettings.h"
#include "game/player/PlayerFixture.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

class PlayerInputManagerTest : public PlayerFixture {
 protected:
  void LoadInput(bool cameraFirst = true) {
    Load([this, cameraFirst](Scene& s) {
      if (cameraFirst) AddCamera(s);
      manager = s.CreateObject("Player")->AddComponent<PlayerInputManager>();
      if (!cameraFirst) AddCamera(s);
    });
  }
  PlayerInputManager* manager = nullptr;
};

TEST_F(PlayerInputManagerTest, HandsOutTheViewportTravelOnce) {
  LoadInput();
  Press(Pixels(0.5f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f);
  MoveTo(Pixels(0.75f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.25f);
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f);  // a second call in the same frame
  MoveTo(Pixels(0.625f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), -0.125f);
}

TEST_F(PlayerInputManagerTest, HeldStillPressYieldsNothing) {
  LoadInput();
  Press(Pixels(0.375f));
  for (int i = 0; i < 5; ++i) {
    Step();
    EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f) << "frame " << i;
  }
}

TEST_F(PlayerInputManagerTest, NewPressElsewhereMakesNoJump) {
  LoadInput();
  Press(Pixels(0.25f));
  Step();
  MoveTo(Pixels(0.375f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.125f);
  Release(Pixels(0.375f));
  Step();
  MoveTo(Pixels(0.875f));  // the mouse travels without the button: not a drag
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f);
  Press(Pixels(0.875f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f);
  MoveTo(Pixels(0.75f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), -0.125f);
}

// Travel not asked for in a frame is handed out with the next call, whole.
TEST_F(PlayerInputManagerTest, TravelWaitsForItsReader) {
  LoadInput();
  Press(Pixels(0.5f));
  Step();
  MoveTo(Pixels(0.625f));
  Step();
  MoveTo(Pixels(0.875f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.375f);
}

// A camera later in the scene is not enabled yet when the player is created.
TEST_F(PlayerInputManagerTest, FindsACameraCreatedAfterIt) {
  LoadInput(/*cameraFirst=*/false);
  Press(Pixels(0.5f));
  Step();
  MoveTo(Pixels(0.75f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.25f);
}

TEST_F(PlayerInputManagerTest, WithoutACameraDragsAreIgnoredAndSaidOnce) {
  LogCapture log;
  Load([this](Scene& s) { manager = s.CreateObject("Player")->AddComponent<PlayerInputManager>(); });
  Press(Pixels(0.5f));
  Step();
  MoveTo(Pixels(0.75f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.0f);
  ASSERT_EQ(log.Messages(Log::Level::Warning).size(), 1u);
  EXPECT_TRUE(log.Mentions("no enabled main camera", Log::Level::Warning));
}

// Held keys drag at a steady speed of scaled time; opposite keys cancel, and a world standing
// still (start panel, tutorial, pause) does not move under them.
TEST_F(PlayerInputManagerTest, StrafeKeysDragAtASteadySpeedOfScaledTime) {
  struct Case {
    const char* name;
    std::vector<Key> held;
    float timeScale;
    float expected;  // viewport widths after one second
  };
  const Case cases[] = {
      {"Right", {Key::Right}, 1.0f, 1.2f},
      {"D", {Key::D}, 1.0f, 1.2f},
      {"Left", {Key::Left}, 1.0f, -1.2f},
      {"A", {Key::A}, 1.0f, -1.2f},
      {"BothWaysCancel", {Key::A, Key::Right}, 1.0f, 0.0f},
      {"TwoKeysOneWayAreOne", {Key::Left, Key::A}, 1.0f, -1.2f},
      {"WorldStandsStill", {Key::Right}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    LoadInput();
    Time::SetTimeScale(c.timeScale);
    for (Key key : c.held) input.keyboard().Inject(key, true);
    float travelled = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      travelled += manager->GetTouchDelta();
    }
    EXPECT_NEAR(travelled, c.expected, 1e-3f) << c.name;
    for (Key key : c.held) input.keyboard().Inject(key, false);
    Step();
  }
}

TEST_F(PlayerInputManagerTest, TheDragSensitivityScalesFingerAndKeys) {
  PlayerSettings::SetDragSensitivity(2.0f);
  LoadInput();
  Press(Pixels(0.5f));
  Step();
  MoveTo(Pixels(0.625f));
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 0.25f);
  input.keyboard().Inject(Key::Right, true);
  Step();
  EXPECT_FLOAT_EQ(manager->GetTouchDelta(), 2.0f * 1.2f * kDt);
}

}  // namespace
}  // namespace lf::test
