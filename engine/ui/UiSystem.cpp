/*
 * Turns the scene's active canvases into a flat list of nodes in drawing order, then answers
 * pointer, key and by-name clicks from it. Layout fills nodes_ by walking each outermost canvas,
 * parents before children. ButtonAt and FocusGroup read that list backward to find what is on top,
 * and the painter receives it as it stands. BeginFrame lays out before it applies input, so hit
 * tests use this frame's rectangles. The list holds raw pointers into the scene, so it is rebuilt
 * by each layout and emptied when a scene unloads.
 */
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiPainter.h"

namespace lf {

struct UiSystem::CanvasPass {
  Canvas* canvas;
  UiRect rect;
  float scale;
  float depth;  // world canvases: distance in front of the camera
  size_t order;  // discovery order, to keep equal sort keys stable
};

namespace {

// With referenceDepth 10, a canvas at depth 20 gets half its scale and one at depth 5 twice; at
// depth 2 the ratio of 5 is cut to this limit.
constexpr float kMaxDepthScale = 3.0f;

// A canvas under another active canvas belongs to that one's tree.
bool HasCanvasAncestor(const GameObject& object) {
  // Starts at the parent, so a canvas never counts as its own ancestor. A disabled or inactive
  // outer canvas is ignored, and the inner one is then laid out as a root.
  for (GameObject* p = object.Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return true;
  return false;
}

// A disabled component listed first does not hide an enabled one of the same type behind it. Only
// the component's own flag is tested, as Visit has already skipped inactive objects.
template <class T>
T* FirstEnabled(const GameObject& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i)
    if (auto* t = ComponentCast<T>(object.ComponentAt(i)); t && t->Enabled()) return t;
  return nullptr;
}

// A node's image and label were enabled when stored, but its button is kept in any state, hence
// the extra test on it.
bool IsRaycastTarget(const UiNode& node) {
  return (node.image && node.image->raycastTarget) || (node.label && node.label->raycastTarget) ||
         (node.button && node.button->IsActiveAndEnabled());
}

// The handler of a press on `object`: the nearest enabled Button at or above it, within the
// canvas tree.
Button* ButtonFor(GameObject* object, const GameObject* canvasObject) {
  for (GameObject* o = object; o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i)
      if (auto* b = ComponentCast<Button>(o->ComponentAt(i)); b && b->IsActiveAndEnabled()) return b;
    // Tested after the components, so a Button on the canvas object itself still counts.
    if (o == canvasObject) break;
  }
  return nullptr;
}

// The child of the canvas object that holds `object` (the canvas object for itself).
const GameObject* PanelOf(const GameObject& object, const GameObject& canvasObject) {
  // For "HUD/Lose Panel/Restart Button" with the canvas on HUD, this climbs one step and stops at
  // Lose Panel.
  const GameObject* panel = &object;
  while (panel != &canvasObject && panel->Parent() && panel->Parent() != &canvasObject) panel = panel->Parent();
  return panel;
}

// Adds a parent before its children and inactive objects too, which lets ClickByName tell an
// inactive button from a missing one.
void CollectByName(GameObject& object, std::string_view name, std::vector<GameObject*>& out) {
  if (object.Name() == name) out.push_back(&object);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectByName(*object.Child(i), name, out);
}

}  // namespace

UiSystem::UiSystem() : painter_(std::make_unique<UiPainter>()) {}

// Defined here, where UiPainter is a complete type, as the unique_ptr needs to delete it.
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(Vec2 pixels) { screenSize_ = glm::max(pixels, Vec2(1.0f)); }

void UiSystem::BeginFrame(Scene& scene) {
  Layout(scene);
  std::optional<PointerState> state = pointerSource_ ? std::optional<PointerState>(pointerSource_()) : pendingPointer_;
  // Cleared even when a source supplied the state, so an old SetPointer cannot take effect after
  // the source is removed.
  pendingPointer_.reset();
  std::optional<UiKeys> keys = keySource_ ? std::optional<UiKeys>(keySource_()) : pendingKeys_;
  pendingKeys_.reset();
  // Tested after the pending input is consumed, so nothing set while editing is replayed when play
  // resumes.
  if (scene.EditMode()) {
    // Designers click the editor, not the game.
    pressed_ = nullptr;
    focused_ = nullptr;
    requestedClicks_.clear();
    return;
  }
  if (state) ApplyPointer(*state);
  // Runs without any keys as well, because it also moves the focus off a button that can no longer
  // take it.
  ApplyKeys(keys.value_or(UiKeys{}));
  std::vector<std::string> clicks;
  // A click handler may call RequestClick. The swap sends that name to the emptied member for the
  // next frame, instead of growing the list under the loop.
  clicks.swap(requestedClicks_);
  for (const std::string& name : clicks) ClickByName(scene, name);
}

void UiSystem::SceneUnloading(Scene&) {
  pressed_ = nullptr;
  focused_ = nullptr;
  nodes_.clear();
  requestedClicks_.clear();
}

bool UiSystem::PointerBlockedByImGui() const {
  // Over an ImGui window (editor panels) the pointer belongs to that window.
  return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

// A press and a release in the same state are handled in turn, so a tap shorter than a frame still
// clicks. A press that began on an ImGui window leaves pressed_ null, and its release clicks
// nothing.
void UiSystem::ApplyPointer(const PointerState& state) {
  if (state.down) pressed_ = PointerBlockedByImGui() ? nullptr : ButtonAt(state.position);
  if (state.up) {
    Button* held = pressed_.Get();
    pressed_ = nullptr;
    // Click() checks again that it can click: the press may have hidden or disabled it.
    if (held && ButtonAt(state.position) == held) held->Click();
  } else if (!state.held) {
    pressed_ = nullptr;  // released without an up (focus lost)
  }
}

void UiSystem::ApplyKeys(const UiKeys& keys) {
  bool waitsForKey = false;
  const std::vector<Button*>& group = FocusGroup(waitsForKey);
  auto at = std::find(group.begin(), group.end(), focused_.Get());
  // waitsForKey is set only along with the group's first entry, so front() and back() have an
  // element here. Submit does nothing until a move has given the focus.
  if (at == group.end() && waitsForKey) {
    // The first move lands on the first (or, going back, the last) button.
    focused_ = nullptr;
    if (keys.next) focused_ = group.front();
    if (keys.previous) focused_ = group.back();
    return;
  }
  // Falls through after taking the first button, so a next key in this same frame already moves on
  // to the second.
  if (at == group.end()) {
    focused_ = group.empty() ? nullptr : group.front();
    at = group.begin();
  }
  // Must come before the modulo below, which would divide by zero.
  if (group.empty()) return;
  auto index = static_cast<size_t>(at - group.begin());
  if (keys.next) index = (index + 1) % group.size();
  // Adding the size first keeps the unsigned index from wrapping below zero: with 3 buttons, 0
  // becomes (0 + 3 - 1) % 3 = 2.
  if (keys.previous) index = (index + group.size() - 1) % group.size();
  focused_ = group[index];
  // Comes after the move, so next and submit together click the newly focused button.
  if (keys.submit) group[index]->Click();
}

const std::vector<Button*>& UiSystem::FocusGroup(bool& waitsForKey) {
  std::vector<Button*>& group = focusGroup_;
  group.clear();
  const GameObject* topPanel = nullptr;
  waitsForKey = false;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    // Buttons that cannot click are skipped before a panel is chosen, so a top panel without a
    // usable button leaves the focus to one beneath it.
    if (!it->screenSpace || !it->button || !it->button->focusable || !it->button->CanClick()) continue;
    const GameObject& canvasObject = it->canvas->gameObject();
    const GameObject* panel = it->canvas->sharedFocus ? &canvasObject : PanelOf(*it->object, canvasObject);
    if (!topPanel) {
      topPanel = panel;
      waitsForKey = it->canvas->sharedFocus;
    }
    // Runs for the node that set topPanel too, so a chosen panel has at least one button.
    if (panel == topPanel) group.push_back(it->button);
  }
  std::reverse(group.begin(), group.end());
  return group;
}

Button* UiSystem::ButtonAt(Vec2 position) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (!it->screenSpace || !IsRaycastTarget(*it) || !it->rect.Contains(position)) continue;
    // Returns even when this is null: a raycast image with no button above it in the tree swallows
    // the press instead of passing it to a button underneath.
    return ButtonFor(it->object, &it->canvas->gameObject());
  }
  return nullptr;
}

Button* UiSystem::PressedButton() const { return pressed_.Get(); }

Button* UiSystem::FocusedButton() const { return focused_.Get(); }

void UiSystem::Layout(Scene& scene) {
  nodes_.clear();
  std::vector<CanvasPass>& passes = passes_;
  passes.clear();
  const std::vector<Canvas*>& canvases = scene.Enabled<Canvas>();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    // The outer canvas reaches this one through Visit; a pass of its own would list its objects
    // twice.
    if (HasCanvasAncestor(canvas->gameObject())) continue;
    float scale = canvas->ScaleFor(screenSize_);
    if (canvas->renderMode == CanvasRenderMode::ScreenSpace) {
      canvas->SetLayoutResult(screenSize_, scale);
      passes.push_back({canvas, UiRect{Vec2(0.0f), screenSize_}, scale, 0.0f, i});
      continue;
    }
    if (!worldToScreen_) continue;
    std::optional<Vec3> p = worldToScreen_(canvas->transform().Position() + canvas->worldOffset);
    // Written as a negation so that a NaN depth is rejected too; the depth is a divisor below.
    if (!p || !(p->z > 0.0f)) continue;
    // Right in front of the camera a label would fill the screen; it stops growing at 3 times.
    if (canvas->referenceDepth > 0.0f) scale *= std::min(canvas->referenceDepth / p->z, kMaxDepthScale);
    canvas->SetLayoutResult(screenSize_, scale);
    // Worked through: worldSize (100, 20) at scale 2 around the point (300, 400) gives min (200,
    // 380) and max (400, 420). A negative size counts as zero, which keeps min from passing max.
    Vec2 size = glm::max(canvas->worldSize, Vec2(0.0f)) * scale;
    Vec2 center(p->x, p->y);
    passes.push_back({canvas, UiRect{center - size * 0.5f, center + size * 0.5f}, scale, p->z, i});
  }
  // World labels under the screen UI, far before near; screen canvases by sort order. Equal
  // keys keep their discovery order (a sort that needs no buffer of its own, unlike stable_sort).
  std::sort(passes.begin(), passes.end(), [](const CanvasPass& a, const CanvasPass& b) {
    // World canvases at depths 5 and 12 and screen canvases with sortOrder 1 and 0 come out as 12,
    // 5, 0, 1.
    bool aWorld = a.canvas->renderMode == CanvasRenderMode::WorldSpace;
    bool bWorld = b.canvas->renderMode == CanvasRenderMode::WorldSpace;
    if (aWorld != bWorld) return aWorld;
    if (aWorld && a.depth != b.depth) return a.depth > b.depth;
    if (!aWorld && a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.order < b.order;
  });
  for (const CanvasPass& pass : passes) LayoutCanvas(pass);
}

void UiSystem::LayoutCanvas(const CanvasPass& pass) {
  GameObject& root = pass.canvas->gameObject();
  // The canvas object itself is the canvas rect, whatever its own RectTransform says.
  if (auto* rt = root.GetComponent<RectTransform>()) rt->SetComputedRect(pass.rect);
  UiNode node;
  node.object = &root;
  node.canvas = pass.canvas;
  node.rect = pass.rect;
  node.scale = pass.scale;
  node.screenSpace = pass.canvas->renderMode == CanvasRenderMode::ScreenSpace;
  node.image = FirstEnabled<Image>(root);
  node.label = FirstEnabled<TextLabel>(root);
  node.button = root.GetComponent<Button>();
  nodes_.push_back(node);
  for (size_t i = 0; i < root.ChildCount(); ++i) Visit(*root.Child(i), pass.rect, pass);
}

// An inactive object drops its whole subtree. One without a RectTransform passes its parent's rect
// on unchanged, so plain grouping objects do not disturb the layout.
void UiSystem::Visit(GameObject& object, const UiRect& parentRect, const CanvasPass& pass) {
  if (!object.ActiveSelf()) return;
  UiRect rect = parentRect;
  if (auto* rt = object.GetComponent<RectTransform>()) {
    rect = rt->ComputeRect(parentRect, pass.scale);
    rt->SetComputedRect(rect);
  }
  UiNode node;
  node.object = &object;
  node.canvas = pass.canvas;
  node.rect = rect;
  node.scale = pass.scale;
  node.screenSpace = pass.canvas->renderMode == CanvasRenderMode::ScreenSpace;
  node.image = FirstEnabled<Image>(object);
  node.label = FirstEnabled<TextLabel>(object);
  node.button = object.GetComponent<Button>();
  // Pushed before the children are visited, which puts them above their parent and later siblings
  // above earlier ones; the backward searches rely on this.
  nodes_.push_back(node);
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), rect, pass);
}

bool UiSystem::ClickByName(Scene& scene, std::string_view nameOrPath) {
  std::vector<GameObject*> candidates;
  if (nameOrPath.find('/') != std::string_view::npos) {
    if (GameObject* found = scene.Find(nameOrPath)) candidates.push_back(found);
  } else {
    for (size_t i = 0; i < scene.RootCount(); ++i) CollectByName(*scene.Root(i), nameOrPath, candidates);
  }
  GameObject* withButton = nullptr;
  for (GameObject* object : candidates) {
    auto* button = object->GetComponent<Button>();
    if (!button) continue;
    // An earlier namesake that cannot click is passed over; the first is remembered only for the
    // warning.
    if (button->CanClick()) return button->Click();
    if (!withButton) withButton = object;
  }
  // A string_view need not end in a null character, which %s requires.
  std::string name(nameOrPath);
  if (candidates.empty())
    Log::Warning("UiSystem: click: no object named '%s'", name.c_str());
  else if (!withButton)
    Log::Warning("UiSystem: click: '%s' has no Button", name.c_str());
  else
    Log::Warning("UiSystem: click: button '%s' is inactive, disabled or not interactable", withButton->Path().c_str());
  return false;
}

void UiSystem::LoadFonts() { painter_->LoadFonts(); }

void UiSystem::Draw(Scene& scene) {
  // Click handlers may have changed the scene since BeginFrame, so the painter gets fresh nodes.
  Layout(scene);
  painter_->Draw(nodes_, screenSize_, pressed_.Get(), focused_.Get());
}

void UiSystem::ReleaseGpuResources() { painter_->ReleaseGpuResources(); }

}  // namespace lf
