/*
 * Checks where the aim point stands after a frame: on the announced target, or at a fixed rest
 * point without one. Announce puts the target into the shared event and broadcasts it; the tests
 * then step before they read the position.
 */
#include "game/player/AimController.h"

#include "engine/scene/GameObject.h"
#include "game/player/PlayerFixture.h"

namespace lf::test {
namespace {

class AimControllerTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Load([this](Scene& s) {
      player = s.CreateObject("Player");
      // Off the middle on purpose: a rest point relative to the player would come out at x = 2,
      // not 0.
      player->transform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
      aimPoint = s.CreateObject("Aim Point", player);
      player->AddComponent<AimController>()->aimPoint = aimPoint;
    });
  }
  void Announce(GameObject* target) {
    Events().PlayerTargetChangeEvent.Target = target;
    Broadcast(Events().PlayerTargetChangeEvent);
  }
  Vec3 Aim() const { return aimPoint->transform().Position(); }

  GameObject* player = nullptr;
  GameObject* aimPoint = nullptr;
};

// In world axes, wherever the character has strafed to.
TEST_F(AimControllerTest, RestsAheadOfTheRoadsMiddleWithoutATarget) {
  Step();
  EXPECT_EQ(Aim(), Vec3(0.0f, 1.0f, 3.0f));
}

TEST_F(AimControllerTest, JumpsOntoTheTargetAndFollowsIt) {
  GameObject* target = engine.scene().CreateObject("Target");
  target->transform().SetPosition(Vec3(-4.0f, 0.5f, 25.0f));
  Announce(target);
  Step();
  EXPECT_EQ(Aim(), Vec3(-4.0f, 0.5f, 25.0f));
  // Moved without a new announcement, so the position must be read afresh from the target.
  target->transform().SetPosition(Vec3(-4.0f, 0.5f, 20.0f));
  Step();
  EXPECT_EQ(Aim(), Vec3(-4.0f, 0.5f, 20.0f));
}

TEST_F(AimControllerTest, ReturnsToRestWhenTheTargetGoes) {
  GameObject* target = engine.scene().CreateObject("Target");
  target->transform().SetPosition(Vec3(1.0f, 1.0f, 10.0f));
  Announce(target);
  Step();
  engine.scene().Destroy(target);
  // The target is still there during the first frame and goes at its end; the second frame sees it
  // gone.
  Step(2);
  EXPECT_EQ(Aim(), Vec3(0.0f, 1.0f, 3.0f));
  Announce(engine.scene().CreateObject("Another"));
  Announce(nullptr);
  Step();
  EXPECT_EQ(Aim(), Vec3(0.0f, 1.0f, 3.0f));
}

}  // namespace
}  // namespace lf::test
