/*
 * Merges mouse, finger and scripted actions into a single pointer with one owner at a time. Mouse
 * and finger positions are converted to surface pixels, and accepted actions are queued as they
 * arrive. A press takes ownership, and other sources are ignored until the owner releases or the
 * focus is lost. The frame step then replays the queue into the visible state, leaving a
 * transition that would hide an earlier one for the next frame.
 */
#include "engine/input/Pointer.h"

#include <SDL2/SDL.h>

#include "engine/input/Keyboard.h"
#include "engine/input/Screen.h"

namespace lf {

namespace {

// Both land on the game's surface, which may be a pillarbox inside the window.
Vec2 OnSurface(float windowX, float windowY) {
  // With the origin at (100, 0), window pixel (150, 20) becomes (50, 20). Nothing is clamped, so a
  // point left of the surface has a negative x.
  return {windowX - static_cast<float>(Screen::OriginX()), windowY - static_cast<float>(Screen::OriginY())};
}

Vec2 MousePixels(int x, int y) {
  float scale = Screen::PixelScale();
  // Scaling comes before the origin is subtracted, as the origin is in pixels: at scale 2, x = 100
  // becomes 200 first.
  return OnSurface(static_cast<float>(x) * scale, static_cast<float>(y) * scale);
}

// Finger coordinates arrive normalised to 0..1 over the window.
Vec2 FingerPixels(float x, float y) {
  return OnSurface(x * static_cast<float>(Screen::WindowWidth()), y * static_cast<float>(Screen::WindowHeight()));
}

}  // namespace

void Pointer::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse with this id. The finger events cover that touch
      // already, so the copy is dropped.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Press(Source::Mouse, 0, MousePixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        Release(Source::Mouse, 0, MousePixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Move(Source::Mouse, 0, MousePixels(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e);
      break;
    default:
      if (Keyboard::IsFocusLoss(e)) ReleaseAny();
      break;
  }
}

void Pointer::HandleFinger(const SDL_Event& e) {
  // Touches that SDL makes up from the mouse (where that is switched on) are the mouse again.
  if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
  Vec2 position = FingerPixels(e.tfinger.x, e.tfinger.y);
  if (e.type == SDL_FINGERDOWN) Press(Source::Finger, e.tfinger.fingerId, position);
  if (e.type == SDL_FINGERMOTION) Move(Source::Finger, e.tfinger.fingerId, position);
  if (e.type == SDL_FINGERUP) Release(Source::Finger, e.tfinger.fingerId, position);
}

void Pointer::Inject(PointerEvent event) {
  switch (event.action) {
    case PointerAction::Down: Press(Source::Script, 0, event.position); break;
    case PointerAction::Move: Move(Source::Script, 0, event.position); break;
    case PointerAction::Up: Release(Source::Script, 0, event.position); break;
  }
}

bool Pointer::Owns(Source source, int64_t finger) const {
  // The finger id matters only for touches; the mouse and scripts each act as one pointer.
  return owner_ == source && (source != Source::Finger || ownerFinger_ == finger);
}

void Pointer::Press(Source source, int64_t finger, Vec2 position) {
  // A second finger, or a click during a touch, is dropped, so a queued Down is always followed by
  // its Up before another Down.
  if (owner_ != Source::None) return;
  owner_ = source;
  ownerFinger_ = finger;
  lastQueuedPosition_ = position;
  pending_.push_back({PointerAction::Down, position});
}

void Pointer::Move(Source source, int64_t finger, Vec2 position) {
  // A hovering mouse still moves the released pointer; a finger only exists while it touches.
  bool hover = owner_ == Source::None && source != Source::Finger;
  if (!hover && !Owns(source, finger)) return;
  lastQueuedPosition_ = position;
  pending_.push_back({PointerAction::Move, position});
}

void Pointer::Release(Source source, int64_t finger, Vec2 position) {
  if (owner_ == Source::None || !Owns(source, finger)) return;
  owner_ = Source::None;
  lastQueuedPosition_ = position;
  pending_.push_back({PointerAction::Up, position});
}

void Pointer::ReleaseAny() {
  if (owner_ == Source::None) return;
  owner_ = Source::None;
  // A focus loss carries no position, so the pointer goes up where it was last queued.
  pending_.push_back({PointerAction::Up, lastQueuedPosition_});
}

void Pointer::BeginFrame() {
  wentDown_ = false;
  wentUp_ = false;
  size_t used = 0;
  // Down, Up, Down queued together take three frames: the first shows the Down, the second the Up,
  // the third the new Down. Moves ahead of the stopping point are applied at once, and the last
  // one sets the position.
  for (; used < pending_.size(); ++used) {
    const PointerEvent& e = pending_[used];
    // A second transition waits for the next frame.
    if ((e.action == PointerAction::Up && wentDown_) || (e.action == PointerAction::Down && wentUp_)) break;
    position_ = e.position;
    if (e.action == PointerAction::Down) {
      held_ = true;
      wentDown_ = true;
    } else if (e.action == PointerAction::Up) {
      held_ = false;
      wentUp_ = true;
    }
  }
  // Only applied events are removed; the rest stay ahead of whatever arrives later, which keeps
  // the order.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

void Pointer::Reset() { *this = Pointer(); }

}  // namespace lf
