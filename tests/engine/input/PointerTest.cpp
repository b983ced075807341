/*
 * Feeds mouse, touch, window and scripted input to a Pointer and compares what each frame sees
 * with a short text. Events go in through HandleEvent or Inject, BeginFrame then settles the
 * frame's state, and Describe reads it. Positions pass through Screen, whose static size and
 * placement are shared between tests, so the fixture resets them on both sides of each test. The
 * expected strings pin down the transitions, the position and which source holds the pointer.
 */
#include "engine/input/Pointer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Screen.h"

namespace lf {
namespace {

// Synthetic SDL events, as the window would deliver them.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// A nonzero which lets a test mark the event as one SDL made from a touch.
SDL_Event MouseDown(int x, int y, Uint32 which = 0) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT, which); }
SDL_Event MouseUp(int x, int y, Uint32 which = 0) { return MouseButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, which); }
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Finger coordinates are fractions of the window from 0 to 1, unlike the mouse's whole units. The
// default device stands for a real touch screen; SDL_MOUSE_TOUCHID marks a touch made from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// One frame's state as "down held up @x,y" for compact expectations.
std::string Describe(const Pointer& p) {
  std::string s;
  s += p.WentDown() ? "D" : "-";
  s += p.IsHeld() ? "H" : "-";
  s += p.WentUp() ? "U" : "-";
  // The cast drops the fraction, so expected positions are truncated, not rounded.
  s += " " + std::to_string(static_cast<int>(p.Position().x)) + "," + std::to_string(static_cast<int>(p.Position().y));
  return s;
}

class PointerTest : public ::testing::Test {
 protected:
  // After a reset the screen measures 540x960 at density 1, which the finger tests below rely on:
  // 0.5 across reads as 270 and 0.25 down as 240.
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }

  // Feeds each frame's events, then records the state the frame sees.
  std::vector<std::string> Run(const std::vector<std::vector<SDL_Event>>& frames) {
    std::vector<std::string> out;
    for (const auto& events : frames) {
      // All of a frame's events go in before BeginFrame, so several transitions can compete for
      // one frame. An empty list still runs a frame, which is how leftovers from the previous one
      // surface.
      for (const auto& e : events) pointer.HandleEvent(e);
      pointer.BeginFrame();
      out.push_back(Describe(pointer));
    }
    return out;
  }
  Pointer pointer;
};

TEST_F(PointerTest, MousePressHoldReleaseOverFrames) {
  // D and U each last one frame while H lasts from press to release. The position stays where it
  // was last set, even in frames without events.
  EXPECT_EQ(Run({{MouseDown(10, 20)}, {MouseMove(30, 20)}, {}, {MouseUp(40, 25)}, {}}),
            (std::vector<std::string>{"DH- 10,20", "-H- 30,20", "-H- 30,20", "--U 40,25", "--- 40,25"}));
}

TEST_F(PointerTest, TapWithinOneFrameIsShownOverTwoFrames) {
  // A press and release between two frames must not be lost, nor show as down and up at once.
  EXPECT_EQ(Run({{MouseDown(5, 5), MouseUp(5, 5)}, {}, {}}),
            (std::vector<std::string>{"DH- 5,5", "--U 5,5", "--- 5,5"}));
  // The release put off to the second frame must have left the queue, or it would leak into later
  // input.
  EXPECT_EQ(pointer.PendingCount(), 0u);
}

TEST_F(PointerTest, ReleaseAndPressWithinOneFrameKeepBothTransitions) {
  // The second frame shows only the release, still at 1,1. The new press waits for the third frame
  // and brings its position 50,60 with it.
  EXPECT_EQ(Run({{MouseDown(1, 1)}, {MouseUp(1, 1), MouseDown(50, 60)}, {}}),
            (std::vector<std::string>{"DH- 1,1", "--U 1,1", "DH- 50,60"}));
}

TEST_F(PointerTest, TouchCountsOnceDespiteSdlsSyntheticMouseEvents) {
  // SDL follows each touch with mouse events marked SDL_TOUCH_MOUSEID; only the touch counts.
  EXPECT_EQ(Run({{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), MouseDown(270, 240, SDL_TOUCH_MOUSEID)},
                 {Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f), MouseMove(400, 900, SDL_TOUCH_MOUSEID)},
                 {Finger(SDL_FINGERUP, 7, 0.6f, 0.25f), MouseUp(324, 240, SDL_TOUCH_MOUSEID)},
                 {MouseDown(1, 1, SDL_TOUCH_MOUSEID)}}),
            (std::vector<std::string>{"DH- 270,240", "-H- 324,240", "--U 324,240", "--- 324,240"}));
}

TEST_F(PointerTest, MouseCountsOnceDespiteSyntheticTouches) {
  EXPECT_EQ(Run({{MouseDown(10, 20), Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
                 {MouseUp(10, 20), Finger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
                 {Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}}),
            (std::vector<std::string>{"DH- 10,20", "--U 10,20", "--- 10,20"}));
}

TEST_F(PointerTest, FingerPositionsScaleToScreenPixels) {
  // Fingers scale by the pixel size alone: 0.25 * 1080 = 270 and 0.5 * 1920 = 960. The density of
  // 2 must not be applied on top.
  Screen::SetSize(1080, 1920, 2.0f);
  EXPECT_EQ(Run({{Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f)}}), (std::vector<std::string>{"DH- 270,960"}));
}

TEST_F(PointerTest, MousePositionsScaleByPixelDensity) {
  // Mouse events come in window units, so 100,200 times the density of 2 gives 200,400.
  Screen::SetSize(1080, 1920, 2.0f);
  EXPECT_EQ(Run({{MouseDown(100, 200)}}), (std::vector<std::string>{"DH- 200,400"}));
}

TEST_F(PointerTest, PositionsLandOnAPillarboxedSurface) {
  // A 1080x1920 game in the middle of a 3840x2160 screen: 1380 pixels of bar on the left.
  Screen::SetPlacement(1215, 2160, 1312, 0, 3840, 2160, 1.0f);
  // The finger is scaled by the whole screen and then shifted by the surface's left edge: 0.5 *
  // 3840 - 1312 = 608. The mouse at 1400 gives 1400 - 1312 = 88.
  EXPECT_EQ(Run({{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, {Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)}, {MouseDown(1400, 100)}}),
            (std::vector<std::string>{"DH- 608,1080", "--U 608,1080", "DH- 88,100"}));
}

TEST_F(PointerTest, SecondFingerNeverBecomesPrimary) {
  // When finger 1 lifts, finger 2 is still down but does not inherit the pointer; its later move
  // and lift leave the position at 54,96.
  EXPECT_EQ(Run({{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)},
                 {Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f)},
                 {Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)},
                 {Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), Finger(SDL_FINGERUP, 2, 0.5f, 0.5f)}}),
            (std::vector<std::string>{"DH- 54,96", "-H- 54,96", "--U 54,96", "--- 54,96"}));
}

TEST_F(PointerTest, OnlyTheLeftButtonAndOneSourceAtATime) {
  // The right button neither presses nor moves the pointer, hence 0,0 in the first frame.
  std::vector<SDL_Event> frame1 = {MouseButton(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_BUTTON_RIGHT)};
  std::vector<SDL_Event> frame2 = {MouseDown(10, 10), Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)};
  // The finger was turned away while the mouse held the pointer, so its lift must not end the
  // mouse's press.
  std::vector<SDL_Event> frame3 = {Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)};
  std::vector<SDL_Event> frame4 = {MouseUp(12, 10)};
  EXPECT_EQ(Run({frame1, frame2, frame3, frame4}),
            (std::vector<std::string>{"--- 0,0", "DH- 10,10", "-H- 10,10", "--U 12,10"}));
}

TEST_F(PointerTest, HoveringMouseMovesTheReleasedPointer) {
  // With no button down, a move updates the position and sets no transition.
  EXPECT_EQ(Run({{MouseMove(80, 90)}}), (std::vector<std::string>{"--- 80,90"}));
}

TEST_F(PointerTest, LosingFocusReleasesAHeldPointer) {
  // Losing focus stands in for a release that may never arrive. When the real one does come, it
  // must not produce a second U.
  EXPECT_EQ(Run({{MouseDown(10, 10)}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {MouseUp(10, 10)}}),
            (std::vector<std::string>{"DH- 10,10", "--U 10,10", "--- 10,10"}));
}

TEST_F(PointerTest, ScriptedActionsDriveThePointerLikeATouch) {
  // Injected actions wait for BeginFrame just as window events do, so the two can be mixed within
  // a frame.
  pointer.Inject({PointerAction::Down, {100.0f, 500.0f}});
  pointer.BeginFrame();
  EXPECT_EQ(Describe(pointer), "DH- 100,500");
  pointer.Inject({PointerAction::Move, {150.0f, 500.0f}});
  pointer.HandleEvent(MouseDown(1, 1));  // the mouse waits while the script holds the pointer
  pointer.BeginFrame();
  EXPECT_EQ(Describe(pointer), "-H- 150,500");
  pointer.Inject({PointerAction::Up, {150.0f, 500.0f}});
  pointer.Inject({PointerAction::Up, {999.0f, 999.0f}});  // a second release has nothing to release
  pointer.BeginFrame();
  EXPECT_EQ(Describe(pointer), "--U 150,500");
}

}  // namespace
}  // namespace lf
