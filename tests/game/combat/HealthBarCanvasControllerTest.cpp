/*
 * Runs a real engine frame by frame to check that the health bar's forward axis matches the
 * camera's, whichever of the two was created first. Each case builds its own engine and scene,
 * compares after one frame, then turns the camera and compares again.
 */
#include "game/combat/HealthBarCanvasController.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace lf::test {
namespace {

TEST(HealthBarCanvasController, LabelLooksTheWayTheCameraLooks) {
  struct Case {
    const char* name;
    bool cameraFirst;  // the camera is created before the label
  };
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
      // The parent faces backwards, so a bar that just kept its local rotation would fail.
      enemy->transform().SetRotation(EulerToQuat(Vec3(0, 180, 0)));
      holder = s.CreateObject("Health Bar", enemy);
      holder->AddComponent<HealthBarCanvasController>();
      if (!c.cameraFirst) addCamera();
    });
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::distance(holder->transform().Forward(), camera->transform().Forward()), 0.0f, 1e-5f);

    // The second angle shows that the bar follows the camera after the first frame too.
    camera->transform().SetRotation(EulerToQuat(Vec3(40, -20, 0)));
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::distance(holder->transform().Forward(), camera->transform().Forward()), 0.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace lf::test
