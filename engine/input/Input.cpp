/*
 * Passes SDL events to the pointer, the keyboard and the listeners, and keeps the list of live
 * Inputs from which the static readers take the last.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace lf {

namespace {
// Live Inputs, oldest first; the newest one is current.
std::vector<Input*> s_live;
const Pointer s_idlePointer;
const Keyboard s_idleKeyboard;
}  // namespace

Input::Input(Mode mode) : mode_(mode) { s_live.push_back(this); }

// Removal is by value, so Inputs may be destroyed in any order.
Input::~Input() { s_live.erase(std::remove(s_live.begin(), s_live.end(), this), s_live.end()); }

const Pointer& Input::Primary() { return s_live.empty() ? s_idlePointer : s_live.back()->pointer_; }

const Keyboard& Input::Keys() { return s_live.empty() ? s_idleKeyboard : s_live.back()->keyboard_; }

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
  // Events are read before the devices' BeginFrame, so they can show in this same frame.
  if (mode_ == Mode::Window) PumpEvents();
  pointer_.BeginFrame();
  keyboard_.BeginFrame();
}

}  // namespace lf
