/*
 * Turns SDL key events into queued changes and applies them to the state of each key once per
 * frame. HandleEvent translates and calls Inject, so real and scripted keys take the same path
 * through pending_. A loss of focus travels as a flag beside the queue and overrides it in
 * BeginFrame.
 */
#include "engine/input/Keyboard.h"

#include <SDL2/SDL.h>

#include <optional>

namespace lf {
namespace {

// A key without an entry here gives no value, and its events are dropped.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_s: return Key::S;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_p: return Key::P;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F11: return Key::F11;
    default: return std::nullopt;
  }
}

}  // namespace

void Keyboard::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.type == SDL_KEYDOWN && e.key.repeat) break;
      if (std::optional<Key> key = KeyOf(e.key.keysym.sym)) Inject(*key, e.type == SDL_KEYDOWN);
      break;
    default:
      if (IsFocusLoss(e)) InjectFocusLoss();
      break;
  }
}

bool Keyboard::IsFocusLoss(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) return true;
  return e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                       e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                       e.window.event == SDL_WINDOWEVENT_HIDDEN);
}

void Keyboard::Inject(Key key, bool down) { pending_.push_back({key, down}); }

void Keyboard::InjectFocusLoss() { focusLostPending_ = true; }

void Keyboard::BeginFrame() {
  // wentDown lasts one frame, so it is cleared before anything else; held carries over.
  for (KeyState& s : state_) s.wentDown = false;
  focusLost_ = focusLostPending_;
  focusLostPending_ = false;
  if (focusLost_) {
    ReleaseAll();
    // The queue does not record when the focus went, so all queued changes are dropped, and none
    // can press a key again next frame.
    pending_.clear();
    return;
  }
  // A release of a key that went down in this frame waits for the next one, with what follows.
  size_t applied = 0;
  for (; applied < pending_.size(); ++applied) {
    const Change& c = pending_[applied];
    KeyState& s = state_[Index(c.key)];
    if (c.down) {
      // A press of a key already held leaves wentDown false.
      if (!s.held) s.wentDown = s.held = true;
    } else {
      // With Space down, Space up, A down queued, this frame applies only the first; the next
      // clears wentDown and applies the other two. Stopping the whole queue keeps the order
      // between keys.
      if (s.wentDown) break;
      s.held = false;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Keyboard::Reset() {
  ReleaseAll();
  pending_.clear();
  focusLostPending_ = focusLost_ = false;
}

void Keyboard::ReleaseAll() {
  for (KeyState& s : state_) s = KeyState{};
}

}  // namespace lf
