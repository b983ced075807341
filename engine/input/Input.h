#pragma once
// Input: the engine system of step 1 of the frame. It owns the primary pointer and the
// keyboard; in window mode its BeginFrame also reads every waiting SDL event, feeds both and
// hands each event to the listeners (the window, the UI toolkit). Headless, only scripted
// actions reach them (Pointer::Inject, Keyboard::Inject).
//
// Components read them through Input::Primary() and Input::Keys(): those of the newest live
// Input, or idle ones when there is none (tests that never make one).
#include <functional>
#include <vector>

#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/scene/EngineSystem.h"

union SDL_Event;

namespace lf {

class Input final : public EngineSystem {
 public:
  enum class Mode { Headless, Window };
  using EventListener = std::function<void(const SDL_Event&)>;

  explicit Input(Mode mode = Mode::Headless);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static const Pointer& Primary();
  static const Keyboard& Keys();

  Pointer& pointer() { return pointer_; }
  Keyboard& keyboard() { return keyboard_; }
  Mode GetMode() const { return mode_; }
  // Window mode once a window has opened after this Input was made.
  void SetMode(Mode mode) { mode_ = mode; }

  // Called with every SDL event this Input reads, after the pointer has seen it.
  void AddEventListener(EventListener listener) { listeners_.push_back(std::move(listener)); }

  // Window mode: reads every waiting SDL event now (BeginFrame does this).
  void PumpEvents();
  // Feeds one event to the pointer, the keyboard and the listeners, as if it had been read.
  void HandleEvent(const SDL_Event& event);

  // Step 1: window mode reads events; then the pointer and the keyboard apply this frame's
  // actions.
  void BeginFrame(Scene&) override;

 private:
  Mode mode_;
  Pointer pointer_;
  Keyboard keyboard_;
  std::vector<EventListener> listeners_;
};

}  // namespace lf
