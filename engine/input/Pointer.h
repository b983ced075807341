#pragma once
// Pointer: the primary pointer, i.e. the first finger on a touch screen or the left mouse
// button otherwise, as one frame sees it: went down, held, went up, and where it is.
//
// Raw input (SDL events or scripted actions) is queued as it arrives and applied by
// BeginFrame, once per frame, before any component runs:
//   - a press and a release that arrive within one frame are shown over two frames (down and
//     held in the first, up in the next), so a quick tap is never lost and a frame never
//     shows contradictory states;
//   - while one source holds the pointer (the mouse, one finger, or the script) the others
//     are ignored until it lets go; a second finger never becomes the primary pointer;
//   - mouse events that SDL makes from touches (which == SDL_TOUCH_MOUSEID), and touches it
//     makes from the mouse (touchId == SDL_MOUSE_TOUCHID), are ignored, so a press counts once;
//   - losing focus or going to the background releases a held pointer.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

union SDL_Event;

namespace lf {

enum class PointerAction { Down, Move, Up };

// A scripted pointer action, in screen pixels (top-left origin).
struct PointerEvent {
  PointerAction action = PointerAction::Move;
  Vec2 position{0.0f};
};

class Pointer {
 public:
  // This frame's state.
  bool WentDown() const { return wentDown_; }
  // True in every frame in which the pointer is down, including the frame it went down.
  bool IsHeld() const { return held_; }
  bool WentUp() const { return wentUp_; }
  // Pixels from the top-left corner of the screen; the last known position while released.
  Vec2 Position() const { return position_; }

  // Queues what the event means for the pointer; events that do not concern it are ignored.
  void HandleEvent(const SDL_Event& event);
  // Queues a scripted action; a scripted press holds the pointer like any other source.
  void Inject(PointerEvent event);
  // Applies what was queued since the last frame (see the header comment).
  void BeginFrame();
  // Forgets everything: released, nothing queued, position (0, 0).
  void Reset();

  // Actions waiting for a later frame; for tests.
  size_t PendingCount() const { return pending_.size(); }

 private:
  enum class Source : uint8_t { None, Mouse, Finger, Script };

  void HandleFinger(const SDL_Event& event);
  void Press(Source source, int64_t finger, Vec2 position);
  void Move(Source source, int64_t finger, Vec2 position);
  void Release(Source source, int64_t finger, Vec2 position);
  void ReleaseAny();
  bool Owns(Source source, int64_t finger) const;

  // Who holds the pointer as the queued events stand (ahead of the frame state).
  Source owner_ = Source::None;
  int64_t ownerFinger_ = 0;
  Vec2 lastQueuedPosition_{0.0f};
  std::vector<PointerEvent> pending_;

  bool wentDown_ = false;
  bool held_ = false;
  bool wentUp_ = false;
  Vec2 position_{0.0f};
};

}  // namespace lf
