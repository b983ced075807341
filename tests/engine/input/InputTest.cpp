/*
 * Checks that the static accessors follow the newest living Input and fall back to the one before
 * it when it is destroyed, and that events reach the devices before the listeners. Injected or
 * handled input counts only after BeginFrame.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

namespace lf {
namespace {

SDL_Event Event(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  // A zeroed event names no button, so a press needs one set.
  if (type == SDL_MOUSEBUTTONDOWN) e.button.button = SDL_BUTTON_LEFT;
  return e;
}

TEST(Input, PrimaryIsTheNewestLiveInputsPointer) {
  // With no Input alive the accessor still gives a pointer that can be asked, and nothing is held.
  EXPECT_FALSE(Input::Primary().IsHeld());
  Input outer;
  {
    Input inner;
    inner.pointer().Inject({PointerAction::Down, {1.0f, 2.0f}});
    Scene scene;
    inner.BeginFrame(scene);
    EXPECT_TRUE(Input::Primary().WentDown());
  }
  // The inner Input ended with its block, so the outer one is the newest again; comparing
  // addresses proves which one it is.
  EXPECT_EQ(&Input::Primary(), &outer.pointer());
}

TEST(Input, KeysAreTheNewestLiveInputsKeyboard) {
  EXPECT_FALSE(Input::Keys().IsHeld(Key::Left));
  Input outer;
  {
    Input inner;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_LEFT;
    inner.HandleEvent(e);
    Scene scene;
    inner.BeginFrame(scene);
    EXPECT_TRUE(Input::Keys().WentDown(Key::Left));
  }
  EXPECT_EQ(&Input::Keys(), &outer.keyboard());
}

TEST(Input, HandsEveryEventToItsListenersAfterThePointer) {
  Input input;
  std::vector<Uint32> seen;
  input.AddEventListener([&](const SDL_Event& e) {
    seen.push_back(e.type);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      // Looks from inside the listener: the press is already waiting, so the pointer had the event
      // first.
      EXPECT_EQ(input.pointer().PendingCount(), 1u);
    }
  });
  input.HandleEvent(Event(SDL_MOUSEBUTTONDOWN));
  input.HandleEvent(Event(SDL_WINDOWEVENT));
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_WINDOWEVENT}));
}

}  // namespace
}  // namespace lf
