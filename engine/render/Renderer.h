#pragma once
// Renderer: the engine system of step 8. Each rendered frame it draws the scene seen by its
// main camera into an offscreen framebuffer (multisampled when asked), then opens the ImGui
// frame, runs the overlays (the UI canvas, the editor panels) and the F3 statistics, closes
// it, and shows the result in the window. Because the finished frame stays in the offscreen
// buffer, a screenshot can be taken at any time after a frame, also after the loop ended.
//
// Drawing: mesh renderers are grouped by (mesh, slot) and each group is one instanced draw;
// each instance carries its material's colour, emission and lighting, so plain materials of
// any colour share a draw, while a textured or translucent material keeps groups of its own,
// and faded renderers (opacity below 1) are drawn see-through with the translucent groups.
// Objects whose bounds lie outside the view, and fully faded ones, are skipped. Opaque groups first,
// then the sky, then translucent groups far to near, then particles (at most four draws, by
// blending and shape).
//
// Lifecycle: make it after Window::Open; Init (or the first Render) builds the GL objects;
// call Shutdown (or destroy it) before the window closes. Headless runs simply have none.
#include <functional>
#include <memory>
#include <string>

#include "engine/image/ImageFile.h"
#include "engine/scene/EngineSystem.h"

namespace lf {

class Window;

struct RenderStats {
  int drawCalls = 0;       // world and UI together
  int worldDrawCalls = 0;
  int uiDrawCalls = 0;
  int triangles = 0;       // world triangles
  int instances = 0;       // mesh instances drawn
  int culled = 0;          // mesh renderers skipped as out of view
  int particles = 0;
  float frameMilliseconds = 0.0f;   // the frame's real time
  float renderMilliseconds = 0.0f;  // CPU time spent in Render
};

struct RendererOptions {
  int msaaSamples = 4;       // 0 turns multisampling off
  std::string contentRoot;   // relative material textures are read from here
};

class Renderer final : public EngineSystem {
 public:
  using Overlay = std::function<void(Scene&)>;

  explicit Renderer(Window& window, RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders and buffers; false (logged) when the window is not open or GL refuses.
  bool Init();
  void Shutdown();
  bool IsReady() const;

  // Draws inside the ImGui frame, after the world, in the order added.
  void AddOverlay(Overlay overlay);

  void Render(Scene& scene) override;

  // Of the last rendered frame.
  const RenderStats& Stats() const;

  // The last rendered frame (world and UI) as RGBA, top row first; false before any frame.
  bool ReadLastFrame(ImageData& out);
  // Shows the last finished frame in the window again, as it was (a window uncovered while
  // the loop stands paused); nothing before the first frame.
  void ShowLastFrame();
  // Writes it as a PNG.
  bool SaveScreenshot(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lf
