#pragma once
// A scene for the feedback components: a main camera looking down the road from behind the
// player, a screen canvas, and frames of a fixed length on a 540 x 960 screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace lf::test {

class FeedbackFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    Random::Seed(1);
    Screen::SetSize(540, 960);
    ui.SetScreenSize(Vec2(540.0f, 960.0f));
    engine.AddSystem(&ui);
  }
  void TearDown() override {
    engine.scene().Unload();
    Screen::Reset();
  }

  // The camera and a canvas, then whatever `build` adds.
  template <class Build>
  void Load(Build build) {
    engine.scene().Load([this, build](Scene& s) {
      GameObject* eye = s.CreateObject("Camera");
      eye->transform().SetPosition(Vec3(0.0f, 6.0f, -8.0f));
      camera = eye->AddComponent<Camera>();
      canvas = s.CreateObject("Feedback")->AddComponent<Canvas>();
      build(s);
    });
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  UiSystem ui;
  Engine engine;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace lf::test
