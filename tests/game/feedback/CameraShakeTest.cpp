#include "game/feedback/CameraShake.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FeedbackFixture.h"
#include "engine/store/Store.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SettingsChangedEvent.h"
#include "game/feedback/ExplosionShake.h"

namespace lf::test {
namespace {

class CameraShakeTest : public FeedbackFixture {
 protected:
  void LoadShake() {
    Load([this](Scene&) { shake = camera->gameObject().AddComponent<CameraShake>(); });
  }
  // Instantiates a bang as the game does: an object that shakes as it appears (with its level
  // set before, as a template's copy has it).
  void Bang(float level) {
    GameObject* bang = engine.scene().CreateObject("Explosion");
    bang->SetActive(false);
    bang->AddComponent<ExplosionShake>()->level = level;
    bang->SetActive(true);
  }
  float Drawn() const { return glm::length(camera->RenderOffset()); }

  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ExplosionsShakeOnlyThePictureWithinTheCapAndWearOff) {
  LoadShake();
  const Mat4 view = camera->ViewMatrix();
  const Vec3 pose = camera->transform().Position();
  Bang(0.35f);
  EXPECT_NEAR(shake->Level(), 0.35f, 1e-6f);
  // With the first bang this makes six of 0.35, or 2.1 in sum, well over the cap of 1.
  for (int i = 0; i < 5; ++i) Bang(0.35f);
  EXPECT_EQ(shake->Level(), 1.0f) << "capped";
  float most = 0.0f;
  for (int f = 0; f < 20; ++f) {
    Step();
    most = std::max(most, Drawn());
    // A full offset on both axes has a length of about 1.41 times maxOffset, so 1.5 leaves a
    // little room.
    EXPECT_LE(Drawn(), shake->maxOffset * 1.5f);  // both axes at most maxOffset each
  }
  EXPECT_GT(most, 0.05f) << "the picture moved";
  EXPECT_EQ(camera->ViewMatrix(), view) << "the game's camera did not";
  EXPECT_EQ(camera->transform().Position(), pose);
  // The 20 frames above already took about 0.5 off the level, a third of a second at 1.5 a second.
  Step(60);  // 1.5 a second: worn off within 0.7 s
  EXPECT_EQ(shake->Level(), 0.0f);
  EXPECT_EQ(camera->RenderOffset(), Vec3(0.0f));
}

TEST_F(CameraShakeTest, TheBossesDeathShakesHardest) {
  LoadShake();
  EventManager::Broadcast(GameEventsHandler::Get().BossDeathEvent);
  EXPECT_EQ(shake->Level(), 1.0f);
}

TEST_F(CameraShakeTest, ReducedMotionKeepsThePictureStill) {
  // Stored before the load and not announced by an event, so the shake has to find the setting by
  // itself.
  Store::SetInt("ReducedMotion", 1);
  LoadShake();
  Bang(1.0f);
  Step();
  EXPECT_EQ(camera->RenderOffset(), Vec3(0.0f));

  // Turned on in the middle of a shake, it ends the shake at once.
  Store::SetInt("ReducedMotion", 0);
  SettingsChangedEvent changed;
  EventManager::Broadcast(changed);
  Bang(1.0f);
  Step();
  EXPECT_GT(shake->Level(), 0.0f);
  Store::SetInt("ReducedMotion", 1);
  EventManager::Broadcast(changed);
  Step();
  EXPECT_EQ(camera->RenderOffset(), Vec3(0.0f));
}

// A second scene (a designer's preview) woken later has a shake of its own; bangs stay apart.
TEST_F(CameraShakeTest, ABangShakesOnlyTheCameraOfItsOwnScene) {
  LoadShake();
  Scene preview;
  GameObject* previewEye = preview.CreateObject("Camera");
  previewEye->AddComponent<Camera>();
  CameraShake* previewShake = previewEye->AddComponent<CameraShake>();
  Bang(0.5f);
  EXPECT_NEAR(shake->Level(), 0.5f, 1e-6f);
  EXPECT_EQ(previewShake->Level(), 0.0f);
}

TEST_F(CameraShakeTest, WithoutAShakeInTheSceneABangIsHarmless) {
  // Only the fixture's camera and canvas are loaded, so no CameraShake exists when the bang
  // appears.
  Load([](Scene&) {});
  Bang(1.0f);
  Step();
  EXPECT_EQ(camera->RenderOffset(), Vec3(0.0f));
}

}  // namespace
}  // namespace lf::test
