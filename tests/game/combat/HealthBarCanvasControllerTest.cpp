/*
 * Checks that the controller on a health label turns it the way the camera faces and switches its
 * Canvas off past a set z line. Each test loads a small scene, poses its objects, runs
 * engine.Frame so the controller can react, and only then reads the result.
 */
#include "game/combat/HealthBarCanvasController.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

namespace lf::test {
namespace {

TEST(HealthBarCanvasController, LabelLooksTheWayTheCameraLooks) {
  struct Case {
    const char* name;
    bool cameraFirst;  // the camera is created before the label
  };
  // Both creation orders are tried because the controller must find its camera even when the label
  // exists first.
  const Case cases[] = {{"camera first", true}, {"camera after the label", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject* camera = nullptr;
    GameObject* holder = nullptr;
    engine.scene().Load([&](Scene& s) {
      auto addCamera = [&] {
        camera = s.CreateObject("Main Camera");
        camera->transform().SetPositionAndRotation(Vec3(0, 6, -8), EulerToQuat(Vec3(25, 10, 0)));
        camera->AddComponent<Camera>();
      };
      if (c.cameraFirst) addCamera();
      GameObject* enemy = s.CreateObject("Enemy");
      // Turned half round, so a label that merely inherited its parent's rotation would face the
      // wrong way and fail.
      enemy->transform().SetRotation(EulerToQuat(Vec3(0, 180, 0)));
      holder = s.CreateObject("Health Bar", enemy);
      holder->AddComponent<HealthBarCanvasController>();
      if (!c.cameraFirst) addCamera();
    });
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::distance(holder->transform().Forward(), camera->transform().Forward()), 0.0f, 1e-5f);

    // A second camera pose shows that the direction is followed from frame to frame, not taken
    // once at start.
    camera->transform().SetRotation(EulerToQuat(Vec3(40, -20, 0)));
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::distance(holder->transform().Forward(), camera->transform().Forward()), 0.0f, 1e-5f);
  }
}

// An enemy walking past the player toward the camera: its label goes once it crosses the line,
// and comes back if it stands ahead of it again.
TEST(HealthBarCanvasController, HidesTheLabelWhileNearerTheCameraThanItsLine) {
  Engine engine;
  GameObject* enemy = nullptr;
  Canvas* canvas = nullptr;
  HealthBarCanvasController* controller = nullptr;
  engine.scene().Load([&](Scene& s) {
    s.CreateObject("Main Camera")->AddComponent<Camera>();
    enemy = s.CreateObject("Enemy");
    GameObject* holder = s.CreateObject("Label", enemy);
    holder->transform().SetLocalPosition(Vec3(0, 2, 0));
    canvas = holder->AddComponent<Canvas>();
    controller = holder->AddComponent<HealthBarCanvasController>();
    controller->hideBehindZ = 0.0f;
  });
  // The label sits straight above the enemy, so both share one z. With the line at 0, 0.5 is shown
  // and -0.5 is hidden; the last step, 3, requires the canvas to be enabled again.
  const struct {
    float z;
    bool shown;
  } path[] = {{12.0f, true}, {0.5f, true}, {-0.5f, false}, {-6.0f, false}, {3.0f, true}};
  for (const auto& at : path) {
    SCOPED_TRACE(at.z);
    enemy->transform().SetPosition(Vec3(2, 0, at.z));
    engine.Frame(0.1f);
    EXPECT_EQ(canvas->Enabled(), at.shown);
  }
}

// hideBehindZ is left untouched here, and even a label at z -50 must stay enabled.
TEST(HealthBarCanvasController, ByDefaultNeverHidesTheLabel) {
  Engine engine;
  Canvas* canvas = nullptr;
  engine.scene().Load([&](Scene& s) {
    s.CreateObject("Main Camera")->AddComponent<Camera>();
    GameObject* holder = s.CreateObject("Label");
    holder->transform().SetPosition(Vec3(0, 2, -50));
    canvas = holder->AddComponent<Canvas>();
    holder->AddComponent<HealthBarCanvasController>();
  });
  engine.Frame(0.1f);
  EXPECT_TRUE(canvas->Enabled());
}

}  // namespace
}  // namespace lf::test
