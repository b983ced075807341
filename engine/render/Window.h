#pragma once
// Window: the game's SDL window with its OpenGL 3.3 core context (OpenGL ES 3.0 where that is
// all there is), vsync, the real frame clock, pausing, and the Dear ImGui context with its SDL
// and OpenGL backends. It works under a desktop session, under Xvfb, and with SDL's
// `offscreen` video driver (EGL on Mesa's llvmpipe, no display at all).
//
// The app's loop, with an Input in window mode reading the events:
//
//   Window window;
//   if (!window.Open()) ... headless instead
//   input.AddEventListener([&](const SDL_Event& e) { window.HandleEvent(e); });
//   window.onPause = [&] { /* flush the store */ };
//   window.ResetFrameClock();
//   while (!window.QuitRequested()) {
//     if (window.Paused()) { window.WaitWhilePaused(); continue; }
//     engine.Frame(window.TakeFrameSeconds(), true);
//   }
//
// Pausing: losing focus, being minimised or hidden, or the app going to the background pauses
// the loop; onPause runs once when that starts and onResume once when it ends. The frame clock
// restarts on resume, so the paused time never reaches the game.
//
// Screen coordinates everywhere are drawable pixels (see Screen); ImGui is set up the same way,
// so the UI, the pointer and the camera agree on high-density displays too.
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace lf {

struct WindowOptions {
  std::string title = "Lanefire";
  int width = 540;  // window units; portrait 9:16 by default
  int height = 960;
  int minWidth = 270;
  int minHeight = 480;
  bool resizable = true;
  // Every resize of the window is turned back into a 9:16 portrait (fullscreen takes the whole
  // screen as it is).
  bool keepPortrait = true;
  bool vsync = true;
  // Losing focus pauses too; minimising and going to the background always pause.
  bool pauseWhenUnfocused = true;
  // Ask for OpenGL ES 3.0 before desktop OpenGL, as a phone would have it (checks that the
  // renderer keeps to what GLES has).
  bool preferGles = false;
};

class Window {
 public:
  // Longest frame handed to the game: after a hitch the game slows down for a frame instead
  // of taking one huge step (seconds).
  static constexpr float kMaxFrameSeconds = 0.1f;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Initialises SDL's video, opens the window, makes the GL context current, loads GL and sets
  // up ImGui (no ini file). On failure logs why, leaves nothing open and returns false.
  bool Open(const WindowOptions& options = {});
  // Tears down ImGui, the context and the window; safe to call twice.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  SDL_Window* Handle() const { return window_; }
  bool IsGles() const { return gles_; }
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }

  // A part of the drawable, in pixels from its top-left corner.
  struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
  };
  // Where the game draws: the whole drawable in a window, which is kept portrait anyway; on
  // the whole screen, the 9:16 portrait in its middle with black bars beside it (with
  // keepPortrait). Screen holds the same.
  Rect View() const { return view_; }
  // The largest 9:16 rectangle centred in a drawable of that size.
  static Rect PortraitView(int drawableWidth, int drawableHeight);

  // Give it every SDL event (Input's event listener): window changes, quitting, F3, F11, ImGui.
  void HandleEvent(const SDL_Event& event);

  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  bool Paused() const;
  // Blocks, handling window events, until the window is no longer paused or quit is asked for.
  void WaitWhilePaused();
  std::function<void()> onPause;
  std::function<void()> onResume;
  // Runs when the system asks for the window's picture again (it was uncovered) while the
  // loop stands paused and draws nothing: show the last frame again.
  std::function<void()> onExposed;

  // Real seconds since the previous call (or since Open, the last resume or ResetFrameClock),
  // at most kMaxFrameSeconds.
  float TakeFrameSeconds();
  // Starts the frame clock now; call it after loading, just before the loop.
  void ResetFrameClock();

  // The ImGui frame around the UI and the editor panels. EndImGuiFrame draws ImGui's lists
  // into the framebuffer bound at that moment.
  void BeginImGuiFrame();
  void EndImGuiFrame();
  bool ImGuiFrameOpen() const { return imguiFrameOpen_; }

  // Shows the finished frame (waits for vsync when it is on).
  void Present();

  // Between the window and the whole screen (F11). False, having logged why, when the system
  // refuses.
  bool ToggleFullscreen();
  bool IsFullscreen() const;

  // The 9:16 size a window resized from `from` to `to` (window units) takes: when only the
  // width changed, that width with its height, unless the height would pass `maxHeight` (the
  // screen's); when only the height changed, that height with its width; when both changed,
  // the portrait that fits inside `to`.
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  static Size PortraitSize(Size from, Size to, int maxHeight);

  // The F3 overlay with draw calls, triangles and frame time.
  bool DebugOverlayVisible() const { return debugOverlay_; }
  void SetDebugOverlayVisible(bool visible) { debugOverlay_ = visible; }

 private:
  void RefreshSize();
  void KeepPortrait(Size size);
  void UpdatePause();
  void Fail(const char* what);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  bool imguiStarted_ = false;
  bool imguiFrameOpen_ = false;
  bool gles_ = false;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  Rect view_;
  Size windowSize_;  // the last size seen, window units

  bool quitRequested_ = false;
  bool focusLost_ = false;
  bool minimised_ = false;
  bool hidden_ = false;
  bool background_ = false;
  bool wasPaused_ = false;
  bool debugOverlay_ = false;
  uint64_t lastTick_ = 0;
};

}  // namespace lf
