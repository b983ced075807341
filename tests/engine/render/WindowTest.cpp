/*
 * Drives a real Window on SDL's offscreen video driver by handing it hand-made SDL events, then
 * checks its pause state, frame time, flags and size. The fixture opens a window with default
 * options before each test and closes it after, so a test can go straight to HandleEvent. Two
 * counters fed by the window's callbacks tell one pause from several. The two portrait tests need
 * no window: they run the static size arithmetic over tables of cases.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Screen.h"

namespace lf {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this when its video subsystem starts, so it has to be set before the window opens.
    // The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Skipping in SetUp keeps the test body from running too, so no test goes on with a window
    // that failed to open. TearDown still runs.
    if (!Open({})) GTEST_SKIP() << "no OpenGL context on this machine";
  }
  void TearDown() override {
    window.Close();
    // Screen is static state that outlives the fixture, so one test's size could otherwise show up
    // in the next.
    Screen::Reset();
  }
  // Closes first, so a test can reopen the window with other options. The callbacks are set only
  // after a successful open, and the counters are not zeroed.
  bool Open(const WindowOptions& options) {
    window.Close();
    if (!window.Open(options)) return false;
    window.onPause = [this] { ++pauses; };
    window.onResume = [this] { ++resumes; };
    return true;
  }
  SDL_Event WindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Addresses the event to this window by its SDL id. For a size change, data1 and data2 carry
    // the new width and height.
    e.window.windowID = SDL_GetWindowID(window.Handle());
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
  }
  SDL_Event Event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }
  Window window;
  int pauses = 0;
  int resumes = 0;
};

TEST_F(WindowTest, OpensPortraitAndSetsTheScreen) {
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(window.DrawableWidth(), 540);
  EXPECT_EQ(window.DrawableHeight(), 960);
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  window.Close();
  // A second close must do nothing; TearDown adds a third.
  window.Close();
  EXPECT_FALSE(window.IsOpen());
}

TEST_F(WindowTest, PausesOnceForOverlappingCausesAndResumesWhenAllEnd) {
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(window.Paused());
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(pauses, 1);
  // Two causes hold the pause, lost focus and minimising, and this ends only the first. The resume
  // comes with the last one, at RESTORED.
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(window.Paused()) << "still minimised";
  EXPECT_EQ(resumes, 0);
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(window.Paused());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(WindowTest, AnUncoveredWindowShowsItsPictureAgainOnlyWhilePaused) {
  int shown = 0;
  window.onExposed = [&] { ++shown; };
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_EQ(shown, 0) << "a running loop draws anyway";
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
  EXPECT_EQ(shown, 1);
}

TEST_F(WindowTest, GoingToTheBackgroundPausesEvenWhenFocusDoesNot) {
  WindowOptions options;
  options.pauseWhenUnfocused = false;
  ASSERT_TRUE(Open(options));
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(window.Paused());
  window.HandleEvent(Event(SDL_APP_WILLENTERBACKGROUND));
  EXPECT_TRUE(window.Paused());
  window.HandleEvent(Event(SDL_APP_DIDENTERFOREGROUND));
  EXPECT_FALSE(window.Paused());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
}

TEST_F(WindowTest, NoPausedTimeReachesTheGame) {
  // Discards the time since the window opened, so the measure starts here.
  window.TakeFrameSeconds();
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  SDL_Delay(150);
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  // The 0.15 s spent minimised is three times this limit, so paused time leaking into the frame
  // would fail.
  EXPECT_LT(window.TakeFrameSeconds(), 0.05f);
  SDL_Delay(150);
  EXPECT_FLOAT_EQ(window.TakeFrameSeconds(), Window::kMaxFrameSeconds) << "a hitch is handed over capped";
}

TEST_F(WindowTest, WaitWhilePausedReturnsOnResumeAndLeavesLaterEventsQueued) {
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // Clears what opening the window queued, so that only the two events pushed below are waiting.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event resume = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&resume);
  SDL_PushEvent(&press);
  // Has to stop taking events once the resume is handled. Draining the whole queue would swallow
  // the press.
  window.WaitWhilePaused();
  EXPECT_FALSE(window.Paused());
  SDL_Event next{};
  ASSERT_TRUE(SDL_PollEvent(&next));
  EXPECT_EQ(next.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN)) << "the press is left for Input";
}

TEST_F(WindowTest, QuitAndCloseRequestQuitting) {
  EXPECT_FALSE(window.QuitRequested());
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(window.QuitRequested());
}

TEST_F(WindowTest, F3TogglesTheDebugOverlay) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F3;
  window.HandleEvent(key);
  EXPECT_TRUE(window.DebugOverlayVisible());
  // SDL marks the key-downs sent while a key is held with a nonzero repeat; only a fresh press may
  // toggle.
  key.key.repeat = 1;
  window.HandleEvent(key);
  EXPECT_TRUE(window.DebugOverlayVisible()) << "holding the key does not flicker it";
  key.key.repeat = 0;
  window.HandleEvent(key);
  EXPECT_FALSE(window.DebugOverlayVisible());
}

TEST_F(WindowTest, ALandscapeResizeIsTurnedBackToPortrait) {
  SDL_SetWindowSize(window.Handle(), 1000, 800);
  // Nothing here pumps SDL's queue, so the resize is reported by hand. Height is kept and width
  // follows at 9:16: 800 * 9 / 16 = 450.
  window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 800));
  int w = 0, h = 0;
  SDL_GetWindowSize(window.Handle(), &w, &h);
  EXPECT_EQ(w, 450);
  EXPECT_EQ(h, 800);
}

TEST(WindowPortrait, EveryResizeEndsAsAPortraitThatFitsTheScreen) {
  struct Case {
    const char* name;
    Window::Size from, to;
    Window::Size expected;
  };
  // Widths come from height * 9 / 16, rounded: 1000 gives 562.5, so 563. When only the width
  // changes, the height follows instead: 720 gives 1280. A width of 900 would need a height of
  // 1600, over the 1400 passed below, so the height stays 960 and the width returns to 540. A size
  // one unit off is left alone.
  const Case cases[] = {
      {"Taller", {540, 960}, {540, 1200}, {675, 1200}},
      {"Landscape", {540, 960}, {1000, 800}, {450, 800}},
      {"OnlyWider", {540, 960}, {720, 960}, {720, 1280}},
      {"OnlyNarrower", {540, 960}, {360, 960}, {360, 640}},
      {"WiderPastTheScreen", {540, 960}, {900, 960}, {540, 960}},
      {"Corner", {540, 960}, {700, 1000}, {563, 1000}},
      {"AlreadyPortrait", {540, 960}, {270, 480}, {270, 480}},
      {"OneUnitOff", {540, 960}, {541, 960}, {541, 960}},
      {"TallAndNarrowFitsInside", {540, 960}, {400, 1900}, {400, 711}},
      {"WideAndShortFitsInside", {540, 960}, {2000, 700}, {394, 700}},
  };
  for (const Case& c : cases) {
    Window::Size got = Window::PortraitSize(c.from, c.to, 1400);
    EXPECT_TRUE(got == c.expected) << c.name << ": " << got.width << "x" << got.height;
  }
}

TEST(WindowPortrait, TheWholeScreenShowsThePortraitInItsMiddle) {
  struct Case {
    const char* name;
    int width, height;
    Window::Rect expected;
  };
  // A height of 1080 gives a width of 607.5, rounded to 608, and (1920 - 608) / 2 = 656 is left on
  // each side. In the tall case, (1200 - 960) / 2 = 120 is left above and below.
  const Case cases[] = {
      {"LandscapeIsPillarboxed", 1920, 1080, {656, 0, 608, 1080}},
      {"PortraitFillsIt", 540, 960, {0, 0, 540, 960}},
      {"TallerIsLetterboxed", 540, 1200, {0, 120, 540, 960}},
  };
  for (const Case& c : cases) {
    Window::Rect got = Window::PortraitView(c.width, c.height);
    EXPECT_TRUE(got == c.expected) << c.name << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height;
  }
}

TEST_F(WindowTest, F11SwitchesBetweenTheWindowAndTheWholeScreen) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  window.HandleEvent(key);
  if (!window.IsFullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
  const Window::Rect view = window.View();
  EXPECT_TRUE(view == Window::PortraitView(window.DrawableWidth(), window.DrawableHeight()));
  // Screen must follow the portrait view and its offset, not the whole drawable area.
  EXPECT_EQ(Screen::Width(), view.width);
  EXPECT_EQ(Screen::OriginX(), view.x);
  key.key.repeat = 1;
  window.HandleEvent(key);
  EXPECT_TRUE(window.IsFullscreen()) << "holding the key does not flicker it";
  key.key.repeat = 0;
  window.HandleEvent(key);
  EXPECT_FALSE(window.IsFullscreen());
}

}  // namespace
}  // namespace lf
