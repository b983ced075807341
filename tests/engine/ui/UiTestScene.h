#pragma once
// A small scene around the UI under test: one screen canvas (reference 540 x 960, screen the
// same size unless given), helpers that place widgets by reference-pixel rects from the
// canvas's top-left corner, and pointer frames fed straight to the UI system.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace lf::test {

struct UiTestScene {
  Scene scene;
  UiSystem ui;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;

  explicit UiTestScene(Vec2 screen = {540.0f, 960.0f}) {
    ui.SetScreenSize(screen);
    canvasObject = scene.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  // A UI object whose rect is `position`/`size` in reference pixels from its parent's top-left.
  GameObject* Widget(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    rt->pivot = Vec2(0.0f);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
  }

  Button* AddButton(const std::string& name, Vec2 position, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = Widget(name, position, size, parent);
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }

  void Frame(PointerState state) {
    ui.SetPointer(state);
    ui.BeginFrame(scene);
  }
  void Press(Vec2 p) { Frame({true, true, false, p}); }
  void Hold(Vec2 p) { Frame({false, true, false, p}); }
  void Release(Vec2 p) { Frame({false, false, true, p}); }
  void Tap(Vec2 down, Vec2 up) {
    Press(down);
    Release(up);
  }
  void Tap(Vec2 p) { Tap(p, p); }
};

}  // namespace lf::test
