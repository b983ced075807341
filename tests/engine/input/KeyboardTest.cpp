/*
 * Feeds a Keyboard with made-up SDL events or scripted keys and reads what it shows frame by
 * frame. Events only queue up until BeginFrame, which decides what the new frame sees, so each
 * test calls it before asking. Losing the focus cancels waiting presses and is itself reported for
 * one frame.
 */
#include "engine/input/Keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lf {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// "d" down this frame, "h" held, "-" up; one letter per frame.
std::string Frames(Keyboard& keys, Key key, int frames) {
  std::string seen;
  for (int i = 0; i < frames; ++i) {
    keys.BeginFrame();
    seen += keys.WentDown(key) ? 'd' : keys.IsHeld(key) ? 'h' : '-';
  }
  return seen;
}

TEST(Keyboard, ShowsEachPressAndReleaseInTheFramesTheyArriveOrLater) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;  // all before the first frame
    std::string expected;
  };
  // A tap that ends before the first frame must still show for one frame and then be up, "d--".
  // With a focus loss after the press the key never shows at all, "---".
  const Case cases[] = {
      {"PressHeld", {KeyEvent(SDL_KEYDOWN, SDLK_LEFT)}, "dhh"},
      {"TapWithinAFrameIsNotLost", {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYUP, SDLK_LEFT)}, "d--"},
      {"RepeatsAreNoNewPresses",
       {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true), KeyEvent(SDL_KEYDOWN, SDLK_LEFT, true)},
       "dhh"},
      {"OtherKeysLeaveItAlone", {KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), KeyEvent(SDL_KEYDOWN, SDLK_q)}, "---"},
      {"FocusLossReleases", {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, "---"},
  };
  for (const Case& c : cases) {
    // A new keyboard for each case, so no held key carries over.
    Keyboard keys;
    for (const SDL_Event& e : c.events) keys.HandleEvent(e);
    EXPECT_EQ(Frames(keys, Key::Left, 3), c.expected) << c.name;
  }
}

TEST(Keyboard, KnowsTheKeysOfBothHandsAndAPhonesBackButton) {
  // Enter and Escape each appear twice, because two key codes lead to the same key.
  const std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_a, Key::A},         {SDLK_d, Key::D},       {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_p, Key::P},
      {SDLK_F11, Key::F11},     {SDLK_TAB, Key::Tab},   {SDLK_UP, Key::Up},       {SDLK_DOWN, Key::Down},
  };
  for (const auto& [code, key] : keys) {
    Keyboard keyboard;
    keyboard.HandleEvent(KeyEvent(SDL_KEYDOWN, code));
    keyboard.BeginFrame();
    EXPECT_TRUE(keyboard.WentDown(key)) << SDL_GetKeyName(code);
  }
}

TEST(Keyboard, ReportsAFocusLossInTheNextFrameOnly) {
  // The casts give the list a single element type, which the loop needs to deduce it.
  for (Uint32 type : {Uint32(SDL_APP_WILLENTERBACKGROUND), Uint32(SDL_APP_DIDENTERBACKGROUND)}) {
    Keyboard keys;
    SDL_Event e{};
    e.type = type;
    keys.HandleEvent(e);
    keys.BeginFrame();
    EXPECT_TRUE(keys.FocusLost()) << type;
    keys.BeginFrame();
    EXPECT_FALSE(keys.FocusLost()) << type;
  }
  // These window events are tested through the static check alone, which needs no keyboard and no
  // frame.
  for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_HIDDEN)})
    EXPECT_TRUE(Keyboard::IsFocusLoss(WindowEvent(what))) << int(what);
  EXPECT_FALSE(Keyboard::IsFocusLoss(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
}

TEST(Keyboard, ScriptedKeysFollowTheSameRules) {
  Keyboard keys;
  keys.Inject(Key::Space, true);
  keys.Inject(Key::Space, false);
  // Press and release both came before the first frame, so this is a tap: down once, then up.
  EXPECT_EQ(Frames(keys, Key::Space, 2), "d-");
  keys.Inject(Key::Space, true);
  keys.InjectFocusLoss();
  // The focus loss follows the press before a frame has begun, so the press is dropped just as
  // with real events.
  EXPECT_EQ(Frames(keys, Key::Space, 1), "-");
}

}  // namespace
}  // namespace lf
