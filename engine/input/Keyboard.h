#pragma once
// Keyboard: the keys a game plays with, as one frame sees them: went down this frame, held,
// and whether the application lost the focus since the last frame (a window in the
// background, a phone call). Raw input (SDL events or scripted keys) is queued as it arrives
// and applied by BeginFrame, once per frame, before any component runs:
//   - a key pressed and released within one frame is shown down in that frame and up in the
//     next, so a quick tap is never lost;
//   - key repeats of a held key are not new presses;
//   - losing the focus releases every held key (its release would go to another window).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace lf {

enum class Key : uint8_t { Left, Right, Up, Down, A, D, W, S, Space, Enter, Escape, P, Tab, F11, Count };

class Keyboard {
 public:
  bool WentDown(Key key) const { return state_[Index(key)].wentDown; }
  // True in every frame in which the key is down, including the frame it went down.
  bool IsHeld(Key key) const { return state_[Index(key)].held; }
  // The focus went away at some point since the previous frame.
  bool FocusLost() const { return focusLost_; }

  // Queues what the event means for the keys or the focus; others are ignored.
  void HandleEvent(const SDL_Event& event);
  // Queues a scripted key press or release, or a loss of focus.
  void Inject(Key key, bool down);
  void InjectFocusLoss();
  // Applies what was queued since the last frame (see the header comment).
  void BeginFrame();
  // Everything released, nothing queued.
  void Reset();

  // The window lost the focus, was minimised or hidden, or the app went to the background.
  static bool IsFocusLoss(const SDL_Event& event);

 private:
  struct KeyState {
    bool wentDown = false;
    bool held = false;
  };
  struct Change {
    Key key;
    bool down;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  void ReleaseAll();

  std::array<KeyState, static_cast<size_t>(Key::Count)> state_{};
  std::vector<Change> pending_;
  bool focusLostPending_ = false;
  bool focusLost_ = false;
};

}  // namespace lf
