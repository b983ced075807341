/*
 * Feeds SDL events to a pointer, a keyboard and listeners, and lets components read the devices of
 * the newest Input in the current runtime's list.
 */
#include "engine/input/Input.h"

#include "engine/runtime/Runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace lf {

namespace {
// Live Inputs, oldest first; the newest one is current.
// The live inputs of the current runtime, newest last.
struct LiveInputs {
  std::vector<Input*> inputs;
};
std::vector<Input*>& Live() { return Runtime::Service<LiveInputs>().inputs; }
const Pointer s_idlePointer;
const Keyboard s_idleKeyboard;
}  // namespace

Input::Input(Mode mode) : mode_(mode) { Live().push_back(this); }

// Erases by value, so Inputs may be destroyed in any order; when the newest goes, the one made
// before it becomes current again.
Input::~Input() { std::erase(Live(), this); }

const Pointer& Input::Primary() {
  const std::vector<Input*>& live = Live();
  return live.empty() ? s_idlePointer : live.back()->pointer_;
}

const Keyboard& Input::Keys() {
  const std::vector<Input*>& live = Live();
  return live.empty() ? s_idleKeyboard : live.back()->keyboard_;
}

void Input::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Input::HandleEvent(const SDL_Event& event) {
  pointer_.HandleEvent(event);
  keyboard_.HandleEvent(event);
  for (auto& listener : listeners_) listener(event);
}

void Input::BeginFrame(Scene&) {
  // Events are read first so that the two calls below apply them in this same frame.
  if (mode_ == Mode::Window) PumpEvents();
  pointer_.BeginFrame();
  keyboard_.BeginFrame();
}

}  // namespace lf
