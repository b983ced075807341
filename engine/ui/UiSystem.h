#pragma once
// UiSystem: lays out the canvases, turns the pointer into button clicks, clicks buttons by
// name for input scripts, and draws the UI through Dear ImGui's draw lists.
//
// Each frame (engine step 1, BeginFrame): lay out every active canvas for the screen size
// (the canvases list themselves when enabled, so the pass walks only their trees),
// then apply the pointer state: a press picks the topmost button under the pointer, and a
// release over that same button clicks it. The pointer comes from the source set with
// SetPointerSource, else from the last SetPointer (used once). The keys come the same way
// (SetKeySource, SetKeys) and act on the keyboard focus: it rests on one of the focusable
// buttons that can click in the topmost panel (the child of a screen canvas holding the
// last such button drawn), on the first of them whenever it has none there; next and
// previous move it along them in drawing order, round, and submit clicks it (a canvas with
// shared focus is one panel, and gives the focus only when a key moves it). The focused
// button is drawn with a ring. Draw(scene) lays out again
// (world labels follow their objects) and draws; the window code calls it between ImGui's
// NewFrame and Render. Layout, hit tests and clicks need no ImGui context.
//
// Coordinates are screen pixels, top-left origin, y down, the same as pointer positions and
// engine/input's Screen. Drawing maps them onto ImGui's display size. While the scene is being
// edited the pointer clicks nothing.
//
// Wiring in the app (after the Input system, so the pointer is already updated):
//
//   ui.SetPointerSource([] {
//     const Pointer& p = Input::Primary();
//     return PointerState{p.WentDown(), p.IsHeld(), p.WentUp(), p.Position()};
//   });
//   ui.SetWorldToScreen([&](Vec3 world) -> std::optional<Vec3> {
//     Camera* camera = Camera::Main(&engine.scene());
//     if (!camera) return std::nullopt;
//     Vec3 s = camera->WorldToScreenPoint(world);
//     return s.z > 0.0f ? std::optional<Vec3>(s) : std::nullopt;
//   });
//   engine.AddSystem(&input);
//   engine.AddSystem(&ui);
//   // windowed: after Window::Open, before the first frame
//   ui.LoadFonts();
//   renderer.AddOverlay([&](Scene& s) { ui.Draw(s); });
//   // every frame (or on resize): ui.SetScreenSize({Screen::Width(), Screen::Height()});
//   // before the GL context goes: ui.ReleaseGpuResources();
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/UiRect.h"

namespace lf {

class Button;
class Canvas;
class GameObject;
class Image;
class TextLabel;
class Scene;
class UiPainter;

// One UI object as the last layout pass saw it, in drawing order (later draws on top).
struct UiNode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  UiRect rect;
  float scale = 1.0f;  // screen pixels per reference pixel
  bool screenSpace = true;
  Image* image = nullptr;      // first enabled Image on the object
  TextLabel* label = nullptr;  // first enabled TextLabel (or RichTextLabel)
  Button* button = nullptr;    // first Button on the object, enabled or not
};

class UiSystem final : public EngineSystem {
 public:
  // World point -> (screen x, screen y, depth in front of the camera), or nothing when the
  // point is behind the camera. The app wraps the main camera's projection in it.
  using WorldToScreen = std::function<std::optional<Vec3>(Vec3 world)>;
  using PointerSource = std::function<PointerState()>;
  using KeySource = std::function<UiKeys()>;

  UiSystem();
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Screen size in pixels (default 540 x 960); set it when the window opens and resizes.
  void SetScreenSize(Vec2 pixels);
  Vec2 ScreenSize() const { return screenSize_; }

  void SetPointerSource(PointerSource source) { pointerSource_ = std::move(source); }
  // A pointer state for the next frame only (tests, tools); ignored while a source is set.
  void SetPointer(const PointerState& state) { pendingPointer_ = state; }
  void SetWorldToScreen(WorldToScreen projection) { worldToScreen_ = std::move(projection); }
  void SetKeySource(KeySource source) { keySource_ = std::move(source); }
  // Keys for the next frame only (tests, tools); ignored while a source is set.
  void SetKeys(const UiKeys& keys) { pendingKeys_ = keys; }
  // The button that submit presses; null when no panel has a focusable button.
  Button* FocusedButton() const;

  // Step 1: layout, then the pointer.
  void BeginFrame(Scene& scene) override;
  // A button held across a reload belongs to the old scene; forget it.
  void SceneUnloading(Scene& scene) override;

  // Clicks the button on the object with that name (first found, depth first from the
  // roots, preferring one that can click) or at that path ("HUD/Lose Panel/Restart Button").
  // False, with a warning naming the reason, when there is none or it cannot click now.
  bool ClickByName(Scene& scene, std::string_view nameOrPath);
  // The same at the next BeginFrame, after the pointer: where a real click would happen (input
  // scripts use this).
  void RequestClick(std::string nameOrPath) { requestedClicks_.push_back(std::move(nameOrPath)); }

  // Lays out every active canvas; Nodes() then lists the UI objects in drawing order.
  void Layout(Scene& scene);
  const std::vector<UiNode>& Nodes() const { return nodes_; }
  // The button that a press at `position` reaches, from the last layout: the nearest enabled
  // Button at or above the topmost raycast target there; null when nothing or something
  // without a button is on top.
  Button* ButtonAt(Vec2 position) const;
  // The button the pointer went down on and still holds, if any.
  Button* PressedButton() const;

  // --- drawing (windowed only) ---
  // Adds the UI fonts to ImGui's atlas; call after ImGui::CreateContext and before the
  // renderer backend builds the font texture (its first NewFrame). Logs and falls back to
  // ImGui's own font when a font file is missing.
  void LoadFonts();
  // Draws every active canvas into ImGui's background draw list (under ImGui windows such
  // as the editor and the debug overlay). Needs a current ImGui frame.
  void Draw(Scene& scene);
  // Frees the sprite textures; call while the GL context still exists.
  void ReleaseGpuResources();

 private:
  struct CanvasPass;
  void ApplyPointer(const PointerState& state);
  void ApplyKeys(const UiKeys& keys);
  // The focusable buttons of the topmost panel, in drawing order; `waitsForKey` when they
  // belong to a canvas with shared focus.
  // The list is reused frame after frame.
  const std::vector<Button*>& FocusGroup(bool& waitsForKey);
  void LayoutCanvas(const CanvasPass& pass);
  void Visit(GameObject& object, const UiRect& parentRect, const CanvasPass& pass);
  bool PointerBlockedByImGui() const;

  Vec2 screenSize_{540.0f, 960.0f};
  PointerSource pointerSource_;
  std::optional<PointerState> pendingPointer_;
  KeySource keySource_;
  std::optional<UiKeys> pendingKeys_;
  Ref<Button> focused_;
  WorldToScreen worldToScreen_;
  std::vector<UiNode> nodes_;
  std::vector<CanvasPass> passes_;  // reused by every layout pass
  std::vector<Button*> focusGroup_;
  std::vector<std::string> requestedClicks_;
  Ref<Button> pressed_;
  std::unique_ptr<UiPainter> painter_;
};

}  // namespace lf
