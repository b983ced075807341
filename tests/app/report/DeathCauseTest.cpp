/*
 * Checks how DeathCause names what killed the player and for how long it had been in view.
 * Frames() steps the engine and calls Watch() after each step, which gathers the time in view;
 * Blame() then picks the culprit of the given kind from what is near the player. Since Blame()
 * looks at the scene as it is at the call, it can name a shot that no Watch() has seen, with zero
 * seconds in view.
 */
#include "app/report/DeathCause.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/combat/BulletController.h"
#include "game/pickups/KillZone.h"
#include "game/player/PlayerMover.h"

namespace lf {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The character at the origin, a camera behind it looking down the road, and shots or zones
// put where a test needs them; the watch runs after every frame, as the report's does.
class DeathCauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(1);
    engine.scene().Load([this](Scene& s) {
      s.CreateObject("Player")->AddComponent<PlayerMover>();
      camera = s.CreateObject("Camera");
      camera->transform().SetPosition(Vec3(0.0f, 3.0f, -8.0f));
      camera->AddComponent<Camera>();
    });
  }
  void TearDown() override { engine.scene().Unload(); }

  // A shot that stays put: facing -z it flies toward the player, as enemies' shots do.
  GameObject* Shot(const std::string& name, Vec3 at, bool towardThePlayer = true) {
    GameObject* shot = engine.scene().CreateObject(name);
    shot->transform().SetPosition(at);
    // Half a turn about y points the shot's forward axis from +z to -z. The direction is what
    // separates an enemy's shot from the player's own.
    if (towardThePlayer) shot->transform().SetRotation(EulerToQuat(Vec3(0.0f, 180.0f, 0.0f)));
    auto* bullet = shot->AddComponent<BulletController>();
    // Far longer than the longest test here, 120 frames or 2 seconds, so the shot does not expire
    // midway.
    bullet->lifeTime = 100.0f;
    return shot;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(kFrame);
      cause.Watch(engine.scene());
    }
  }

  Engine engine;
  GameObject* camera = nullptr;
  DeathCause cause;
};

TEST_F(DeathCauseTest, CountsTheTimeTheShotOnTheBodyWasInViewOverTheLastSecond) {
  Shot("Enemy Bullet", Vec3(0.0f, 1.0f, 0.4f));
  Frames(30);
  DeathCause::Verdict half = cause.Blame(DeathCause::Kind::Shot);
  EXPECT_EQ(half.what, "Enemy Bullet");
  // 30 frames of 1/60 s make 0.5 s; the margin of one and a half frames allows for the first look
  // counting or not.
  EXPECT_NEAR(half.secondsInView, 0.5f, 1.5f * kFrame);
  Frames(90);
  // By now the shot has been in view for 120 frames, 2 seconds, but the count stops at the
  // window's length.
  EXPECT_NEAR(cause.Blame(DeathCause::Kind::Shot).secondsInView, DeathCause::kWindow, 1e-4f);
}

TEST_F(DeathCauseTest, BlamesTheEnemyShotOnTheBodyNotThePlayersOwnNorOneFurtherOff) {
  // The closest of the three, yet ruled out by its direction. Of the other two, measured on the
  // ground, the enemy's is 0.5 away (0.3 and 0.4) and the far one about 1.8.
  Shot("Own Bullet", Vec3(0.0f, 1.0f, 0.1f), false);
  Shot("Far Bullet", Vec3(1.5f, 1.0f, 1.0f));
  Shot("Enemy Bullet", Vec3(0.3f, 1.0f, 0.4f));
  Frames(2);
  EXPECT_EQ(cause.Blame(DeathCause::Kind::Shot).what, "Enemy Bullet");
}

TEST_F(DeathCauseTest, AShotJustFiredOrOutOfViewWasNeverSeen) {
  camera->transform().SetRotation(EulerToQuat(Vec3(0.0f, 180.0f, 0.0f)));  // looking away from the road
  Shot("Unseen", Vec3(0.0f, 1.0f, 0.4f));
  Frames(30);
  EXPECT_EQ(cause.Blame(DeathCause::Kind::Shot).secondsInView, 0.0f);

  camera->transform().SetRotation(kIdentity);
  engine.scene().Destroy(engine.scene().Find("Unseen"));
  // This frame lets the destroyed shot go and the watch look at a scene without it, so the next
  // shot starts with no time in view.
  Frames(1);
  Shot("Point Blank", Vec3(0.0f, 1.0f, 0.4f));  // fired after the last look
  DeathCause::Verdict verdict = cause.Blame(DeathCause::Kind::Shot);
  EXPECT_EQ(verdict.what, "Point Blank");
  EXPECT_EQ(verdict.secondsInView, 0.0f);
}

TEST_F(DeathCauseTest, AZoneIsBlamedWhenTheRunRanIntoOneAndNoneWhenNothingIsNear) {
  // With nothing to blame the name is empty; asking before the first Watch() is allowed.
  EXPECT_EQ(cause.Blame(DeathCause::Kind::Zone).what, "");
  GameObject* zone = engine.scene().CreateObject("Spikes");
  zone->transform().SetPosition(Vec3(0.0f, 0.0f, 1.0f));
  zone->AddComponent<KillZone>();
  Frames(12);
  DeathCause::Verdict verdict = cause.Blame(DeathCause::Kind::Zone);
  EXPECT_EQ(verdict.what, "Spikes");
  EXPECT_NEAR(verdict.secondsInView, 12 * kFrame, 1.5f * kFrame);
  // The kinds are kept apart: a zone close by is no answer when a shot is asked for.
  EXPECT_EQ(cause.Blame(DeathCause::Kind::Shot).what, "");
}

}  // namespace
}  // namespace lf
