#include "game/player/PlayerMover.h"

#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerInputManager.h"
#include "game/player/PlayerFixture.h"

namespace lf::test {
namespace {

class PlayerMoverTest : public PlayerFixture {
 protected:
  // strafeSpeed 8: a drag across an eighth of the view moves one unit.
  void LoadPlayer(float startX = 0.0f, bool inputFirst = true, float gravity = 0.0f) {
    Load([=, this](Scene& s) {
      AddCamera(s);
      player = s.CreateObject("Player");
      player->transform().SetPosition(Vec3(startX, 1.0f, 0.0f));
      player->AddComponent<CharacterController>();
      if (inputFirst) player->AddComponent<PlayerInputManager>();
      mover = player->AddComponent<PlayerMover>();
      if (!inputFirst) player->AddComponent<PlayerInputManager>();
      mover->strafeSpeed = 8.0f;
      mover->movementBorder = 3.0f;
      mover->gravityForce = gravity;
    });
  }
  // Presses at the middle, then drags by `viewportDelta` in one frame.
  void Drag(float viewportDelta) {
    Press(Pixels(0.5f));
    Step();
    MoveTo(Pixels(0.5f + viewportDelta));
    Step();
  }
  float X() const { return player->transform().Position().x; }
  float Y() const { return player->transform().Position().y; }

  GameObject* player = nullptr;
  PlayerMover* mover = nullptr;
};

TEST_F(PlayerMoverTest, BorderDropsTheWholeStep) {
  struct Case {
    const char* name;
    float startX, viewportDelta, expectedX;
  };
  // Eighths of the view are exact, so a step can end exactly on the border.
  const Case cases[] = {
      {"a step past the border is dropped, not shortened", 2.5f, 0.125f, 2.5f},
      {"a step past the left border likewise", -2.5f, -0.125f, -2.5f},
      {"a step ending exactly on the border is applied", 2.0f, 0.125f, 3.0f},
      {"a step ending exactly on the left border too", -2.0f, -0.125f, -3.0f},
      {"a step back toward the middle is applied", 2.5f, -0.125f, 1.5f},
      {"a step across the middle is applied", 0.5f, -0.25f, -1.5f},
  };
  for (const Case& c : cases) {
    LoadPlayer(c.startX);
    Drag(c.viewportDelta);
    EXPECT_NEAR(X(), c.expectedX, 1e-4f) << c.name;
    engine.scene().Unload();
    input.pointer().Reset();
  }
}

// The dropped travel is not remembered: dragging back moves at once.
TEST_F(PlayerMoverTest, TravelDroppedAtTheBorderIsForgotten) {
  LoadPlayer(2.5f);
  Drag(0.125f);
  MoveTo(Pixels(0.5625f));
  Step();
  EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

// Whichever runs first, the sum of the steps is the finger's travel; the order only delays
// a frame's travel by one frame.
TEST_F(PlayerMoverTest, EitherUpdateOrderLosesAndRepeatsNoDrag) {
  const float path[] = {0.5f, 0.52f, 0.55f, 0.55f, 0.49f, 0.45f, 0.47f, 0.51f};
  for (bool inputFirst : {true, false}) {
    LoadPlayer(0.0f, inputFirst);
    Press(Pixels(path[0]));
    Step();
    for (float x : path) {
      MoveTo(Pixels(x));
      Step();
    }
    Step();  // the last travel reaches a mover that runs first one frame later
    float expected = 8.0f * (path[std::size(path) - 1] - path[0]);
    EXPECT_NEAR(X(), expected, 1e-4f) << (inputFirst ? "input first" : "mover first");
    engine.scene().Unload();
    input.pointer().Reset();
  }
}

TEST_F(PlayerMoverTest, MoverFirstFollowsOneFrameLater) {
  LoadPlayer(0.0f, /*inputFirst=*/false);
  Drag(0.125f);
  EXPECT_NEAR(X(), 0.0f, 1e-4f);
  Step();
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
}

TEST_F(PlayerMoverTest, OnlyThePullFollowsFrameTime) {
  LoadPlayer(0.0f, true, /*gravity=*/6.0f);
  Step();
  EXPECT_NEAR(Y(), 1.0f - 6.0f * kDt, 1e-5f);
  // Paused: no fall, but the drag still moves the character.
  Time::SetTimeScale(0.0f);
  float y = Y();
  Drag(0.125f);
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Y(), y);
}

TEST_F(PlayerMoverTest, FallsOntoTheRoadAndStops) {
  Load([this](Scene& s) {
    AddCamera(s);
    GameObject* road = s.CreateObject("Road");
    road->transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    AddBox(road, Vec3(10.0f, 1.0f, 10.0f));
    player = s.CreateObject("Player");
    player->transform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    player->AddComponent<CharacterController>();
    player->AddComponent<PlayerInputManager>();
    player->AddComponent<PlayerMover>()->gravityForce = 10.0f;
  });
  Step(60);
  EXPECT_NEAR(Y(), 1.0f, 0.1f);  // the capsule's half height above the road's top
  EXPECT_TRUE(player->GetComponent<CharacterController>()->IsGrounded());
}

TEST_F(PlayerMoverTest, GameOverStopsItForGood) {
  LoadPlayer(0.0f, true, /*gravity=*/6.0f);
  Step();
  Broadcast(Events().GameOverEvent);
  Vec3 at = player->transform().Position();
  Drag(0.125f);
  Step(10);
  EXPECT_EQ(player->transform().Position(), at);
  EXPECT_FALSE(mover->IsActive());
}

}  // namespace
}  // namespace lf::test
