#include "engine/physics/CharacterController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace lf::test {
namespace {

using ::testing::ElementsAre;

constexpr float kGravity = 10.0f;  // the mover's fall speed, units per second

// Moves its controller every frame like the player's mover: sideways at `velocity` and down.
class Walker : public Component {
  LF_COMPONENT(Walker)
 public:
  void Update() override {
    gameObject().GetComponent<CharacterController>()->Move((velocity + Vec3(0, -kGravity, 0)) * Time::DeltaTime());
  }
  Vec3 velocity{0.0f};
};

class CharacterControllerTest : public PhysicsTestScene, public ::testing::Test {
 protected:
  // A floor whose top is at y = 0 and a player whose capsule (height 2) starts `drop` above it.
  void LoadPlayer(float drop, Vec3 velocity = Vec3(0.0f)) {
    Load([=, this](Scene& s) {
      BoxObject(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
      player = Logged(s, "Player", {0, 1 + drop, 0});
      cc = player->AddComponent<CharacterController>();
      player->AddComponent<Walker>()->velocity = velocity;
    });
  }
  float Bottom() const { return player->transform().Position().y - 1; }

  GameObject* player = nullptr;
  CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, LandsOnTheFloorAndStaysThere) {
  LoadPlayer(3);
  Step(5);
  EXPECT_FALSE(cc->IsGrounded());
  Step(60);
  EXPECT_TRUE(cc->IsGrounded());
  EXPECT_NEAR(Bottom(), cc->skinWidth, 0.01f);
  float rested = Bottom();
  Step(60);
  EXPECT_FLOAT_EQ(Bottom(), rested);
  EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItRunsInto) {
  Load([this](Scene& s) {
    BoxObject(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    BoxObject(s, "Wall", {2.5f, 1, 0}, {1, 4, 40});  // its face at x = 2
    player = s.CreateObject("Player");
    player->transform().SetPosition({0, 1 + 0.08f, 0});
    cc = player->AddComponent<CharacterController>();
    player->AddComponent<Walker>()->velocity = {6, 0, 6};
  });
  Step(60);
  Vec3 p = player->transform().Position();
  // It keeps clear of the wall, by at most the skin.
  EXPECT_LT(p.x, 2 - cc->radius);
  EXPECT_GE(p.x, 2 - cc->radius - cc->skinWidth - 1e-4f);
  EXPECT_NEAR(p.z, 6, 0.15f) << "the push along the wall is kept";
  EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, StepsOntoAKerbNoTallerThanItsStepOffset) {
  struct Case {
    const char* name;
    float kerb;  // height of its top above the floor
    float stepOffset;
    bool climbs;
  };
  const Case cases[] = {
      {"a kerb well under the offset", 0.15f, 0.3f, true},
      {"a kerb just under the offset", 0.28f, 0.3f, true},
      {"a kerb above the offset", 0.45f, 0.3f, false},
      {"no step offset", 0.25f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load([&](Scene& s) {
      BoxObject(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
      BoxObject(s, "Kerb", {5, c.kerb / 2, 0}, {4, c.kerb, 40});  // from x = 3 to 7
      player = s.CreateObject("Player");
      player->transform().SetPosition({0, 1 + 0.5f, 0});
      cc = player->AddComponent<CharacterController>();
      cc->stepOffset = c.stepOffset;
      player->AddComponent<Walker>()->velocity = {3, 0, 0};
    });
    Step(120);  // long enough to walk to x = 6 unhindered
    float x = player->transform().Position().x;
    EXPECT_TRUE(cc->IsGrounded());
    if (c.climbs) {
      EXPECT_GT(x, 5.5f);
      // Gliding over the kerb's rounded edge may leave it a little inside its skin.
      EXPECT_GT(Bottom(), c.kerb) << "standing on the kerb";
      EXPECT_LT(Bottom(), c.kerb + cc->skinWidth + 0.01f);
    } else {
      EXPECT_LT(x, 3.0f - 0.3f) << "held back by the kerb's edge";
      EXPECT_NEAR(Bottom(), cc->skinWidth, 0.01f) << "still on the floor";
    }
  }
}

TEST_F(CharacterControllerTest, PassesThroughTriggersAndReportsThem) {
  Load([this](Scene& s) {
    BoxObject(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    AddBox(Logged(s, "Coin", {0, 1, 3}), Vec3(1), true);
    player = Logged(s, "Player", {0, 1.08f, 0});
    cc = player->AddComponent<CharacterController>();
    AddBox(s.CreateObject("Hitbox", player), Vec3(1.5f));  // its own child never blocks it
    player->AddComponent<Walker>()->velocity = {0, 0, 6};
  });
  Step(60);
  EXPECT_NEAR(player->transform().Position().z, 6, 0.15f);
  EXPECT_THAT(TakeLog(), ElementsAre("Coin enter Hitbox", "Coin enter Player", "Player enter Coin", "Coin exit Player",
                                     "Player exit Coin", "Coin exit Hitbox"));
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMove) {
  LoadPlayer(3);
  cc->SetEnabled(false);
  Step(30);
  EXPECT_FLOAT_EQ(Bottom(), 3);
}

}  // namespace
}  // namespace lf::test
