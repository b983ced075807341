/*
 * Opens an SDL window with a GL context and ImGui, and keeps the state the frame loop runs on.
 * HandleEvent turns SDL events into flags, and UpdatePause compares their sum with the previous
 * state to run the pause callbacks. Size changes pass through RefreshSize, which recomputes the
 * view and hands it to Screen, and KeepPortrait, which may ask SDL for another size. Within a
 * frame the order is BeginImGuiFrame, EndImGuiFrame, then Present.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/gl/GlApi.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"

namespace lf {

namespace {

// SDL reads these attributes when the window and the context are created, so this runs before
// both. The reset drops what an earlier attempt set, such as the forward-compatible flag, which
// the ES branch does not set itself.
void RequestContext(bool gles) {
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own framebuffer; the window's needs no depth of its own, but
  // some drivers only offer visuals with one.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window::~Window() { Close(); }

void Window::Fail(const char* what) {
  // The SDL error is read before Close, whose own SDL calls could replace it.
  Log::Error("Window: open failed: %s: %s", what, SDL_GetError());
  Close();
}

bool Window::Open(const WindowOptions& options) {
  // A window already open stays as it is, and the new options are ignored.
  if (IsOpen()) return true;
  options_ = options;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Window: open failed: SDL video: %s", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  // The pointer takes touches and the mouse apart; SDL must not dress the mouse up as touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Two attempts: the preferred kind of context, then the other. The window is made anew for each,
  // because its pixel format follows the attributes in force at its creation.
  for (bool gles : {options.preferGles, !options.preferGles}) {
    RequestContext(gles);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = gles;
      break;
    }
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // Null here means both attempts failed, since a window without a context was destroyed in the
  // loop.
  if (!window_) {
    Fail("no OpenGL 3.3 core or OpenGL ES 3.0 context");
    return false;
  }
  const char* missing = nullptr;
  // Needs a current context, which SDL_GL_CreateContext has just provided.
  if (!gl::Load(SDL_GL_GetProcAddress, &missing)) {
    Log::Error("Window: open failed: the driver lacks %s", missing);
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, options.minWidth, options.minHeight);
  // Adaptive vsync where the driver has it, plain vsync otherwise.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_) ||
      !ImGui_ImplOpenGL3_Init(gles_ ? "#version 300 es" : "#version 330 core")) {
    Log::Error("Window: open failed: the ImGui backends did not start");
    // imguiStarted_ is still false, so Close would skip the ImGui context; it is destroyed here.
    ImGui::DestroyContext();
    Close();
    return false;
  }
  imguiStarted_ = true;

  RefreshSize();
  // Gives KeepPortrait a size to compare the first resize with.
  SDL_GetWindowSize(window_, &windowSize_.width, &windowSize_.height);
  Log::Info("Window: %dx%d pixels, %s, driver %s", drawableWidth_, drawableHeight_,
            reinterpret_cast<const char*>(gl::GetString(GL_VERSION)), SDL_GetCurrentVideoDriver());
  lastTick_ = SDL_GetPerformanceCounter();
  quitRequested_ = focusLost_ = minimised_ = hidden_ = background_ = wasPaused_ = false;
  return true;
}

// Undoes Open in reverse: the ImGui backend deletes its GL objects while the context still exists,
// and the context goes before its window. Each step has its own guard, so a half-finished Open can
// be cleaned up too.
void Window::Close() {
  if (imguiStarted_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    imguiStarted_ = false;
    imguiFrameOpen_ = false;
  }
  if (context_) {
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (sdlStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
  }
}

void Window::RefreshSize() {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Drawable pixels per window unit: a 540 wide window with a 1080 pixel drawable gives 2. A zero
  // width falls back to 1 instead of dividing by it.
  float scale = windowWidth > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth) : 1.0f;
  bool pillarbox = options_.keepPortrait && IsFullscreen();
  view_ = pillarbox ? PortraitView(drawableWidth_, drawableHeight_) : Rect{0, 0, drawableWidth_, drawableHeight_};
  Screen::SetPlacement(view_.width, view_.height, view_.x, view_.y, drawableWidth_, drawableHeight_, scale);
}

Window::Rect Window::PortraitView(int drawableWidth, int drawableHeight) {
  // Full height first: 1920x1080 gives a width of 608 (607.5 rounded) at x 656. If that is too
  // wide, the width rules: 1080x2400 gives 1080x1920 at y 240.
  int width = static_cast<int>(std::lround(drawableHeight * 9.0 / 16.0));
  int height = drawableHeight;
  if (width > drawableWidth) {
    width = drawableWidth;
    height = static_cast<int>(std::lround(drawableWidth * 16.0 / 9.0));
  }
  return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

Window::Size Window::PortraitSize(Size from, Size to, int maxHeight) {
  int widthFromHeight = static_cast<int>(std::lround(to.height * 9.0 / 16.0));
  int heightFromWidth = static_cast<int>(std::lround(to.width * 16.0 / 9.0));
  // Already portrait to within the rounding of either side: left alone, so the window's own
  // answer to a resize never starts another.
  if (std::abs(to.width - widthFromHeight) <= 1 || std::abs(to.height - heightFromWidth) <= 1) return to;
  // Width dragged from 540x960 to 600x960 gives 600x1067. With a maxHeight of 1040 that does not
  // fit, and the code falls through to 540x960.
  if (to.height == from.height && heightFromWidth <= maxHeight) return {to.width, heightFromWidth};
  // Height dragged from 540x960 to 540x800 gives 450x800.
  if (to.width == from.width) return {widthFromHeight, to.height};
  // Both sides asked for: the portrait that fits inside them, so it never reaches past the
  // size that was asked (a 400x1900 request is not turned into 1069x1900).
  if (widthFromHeight <= to.width) return {widthFromHeight, to.height};
  return {to.width, heightFromWidth};
}

void Window::KeepPortrait(Size size) {
  Size from = windowSize_;
  // Recorded before the early return, so the size stays current in fullscreen as well.
  windowSize_ = size;
  if (!options_.keepPortrait || IsFullscreen()) return;
  SDL_Rect usable{0, 0, 0, 0};
  int display = SDL_GetWindowDisplayIndex(window_);
  // Without usable bounds the present height is the limit, so the window is not made taller on a
  // guess.
  int maxHeight = display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 ? usable.h : size.height;
  Size portrait = PortraitSize(from, size, maxHeight);
  if (portrait == size) return;
  // Stored before the request, so the size event that follows is compared with the portrait size;
  // PortraitSize then leaves it alone and the exchange ends.
  windowSize_ = portrait;
  SDL_SetWindowSize(window_, portrait.width, portrait.height);
}

bool Window::IsFullscreen() const {
  // The desktop fullscreen value holds more than one bit, including the one for plain fullscreen,
  // so the whole mask is compared.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Window::ToggleFullscreen() {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning("Window: fullscreen failed: %s", SDL_GetError());
    return false;
  }
  // Updates the view at once, without waiting for the size event.
  RefreshSize();
  return true;
}

// The cases mostly set flags; UpdatePause runs once at the end, so one event causes at most one
// pause or resume.
void Window::HandleEvent(const SDL_Event& e) {
  if (!IsOpen()) return;
  if (imguiStarted_) ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quitRequested_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding the key would flip the overlay over and over.
      if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) debugOverlay_ = !debugOverlay_;
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quitRequested_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
        case SDL_WINDOWEVENT_EXPOSED:
          hidden_ = false;
          // hidden_ is cleared first: if it was the sole reason for the pause, the loop resumes
          // and draws by itself, and onExposed is not needed.
          if (Paused() && onExposed) onExposed();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RefreshSize();
          KeepPortrait({e.window.data1, e.window.data2});
          break;
        default: break;
      }
      break;
    default:
      break;
  }
  UpdatePause();
}

// The reasons are independent: a window both minimised and unfocused resumes only when neither
// holds any more.
bool Window::Paused() const {
  return minimised_ || hidden_ || background_ || (options_.pauseWhenUnfocused && focusLost_);
}

// Acts only on a change, so several reasons arriving one after another run onPause once.
void Window::UpdatePause() {
  bool paused = Paused();
  if (paused == wasPaused_) return;
  wasPaused_ = paused;
  if (paused) {
    if (onPause) onPause();
  } else {
    // Restarted before onResume, so the time spent in that callback counts towards the next frame.
    lastTick_ = SDL_GetPerformanceCounter();
    if (onResume) onResume();
  }
}

void Window::WaitWhilePaused() {
  SDL_Event event;
  // The wait below ends after 100 ms even without an event, so these conditions are checked again
  // regularly.
  while (IsOpen() && Paused() && !quitRequested_) {
    // One event at a time, so whatever follows the resume stays queued for Input.
    if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(event);
  }
}

float Window::TakeFrameSeconds() {
  uint64_t now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
  // Moved on before the clamp: after a 2.5 second hitch the game gets 0.1 and the remainder is
  // dropped, not carried into later frames.
  lastTick_ = now;
  return seconds > kMaxFrameSeconds ? kMaxFrameSeconds : static_cast<float>(seconds);
}

void Window::ResetFrameClock() { lastTick_ = SDL_GetPerformanceCounter(); }

void Window::BeginImGuiFrame() {
  if (!imguiStarted_ || imguiFrameOpen_) return;
  // The backends go first: the SDL one fills in the display size and scale, which are then
  // replaced before ImGui::NewFrame reads them.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // ImGui works in drawable pixels like the rest of the engine (see the header).
  // It draws into the game's view, which may be a pillarbox, so its mouse moves there too.
  ImGuiIO& io = ImGui::GetIO();
  // Kept before it is reset to 1 below. With a scale of 2 and a view starting at x 656, a mouse at
  // 500 window units lands at 500 * 2 - 656 = 344.
  ImVec2 scale = io.DisplayFramebufferScale;
  io.DisplaySize = ImVec2(static_cast<float>(view_.width), static_cast<float>(view_.height));
  // -FLT_MAX is ImGui's mark for no mouse position and must not be scaled or shifted.
  if (io.MousePos.x != -FLT_MAX)
    io.MousePos = ImVec2(io.MousePos.x * scale.x - static_cast<float>(view_.x), io.MousePos.y * scale.y - static_cast<float>(view_.y));
  // Sizes are already in pixels, so a larger scale here would enlarge the output a second time.
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  imguiFrameOpen_ = true;
}

void Window::EndImGuiFrame() {
  // Without an open frame there is nothing to draw, so an unmatched call does nothing.
  if (!imguiFrameOpen_) return;
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  imguiFrameOpen_ = false;
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace lf
