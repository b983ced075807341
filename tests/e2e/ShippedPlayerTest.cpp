// The shipped player, run in the shipped scene: it starts on the road with one model, one gun
// and no armor, strafes under a drag within its border, and its gun fires at the practice
// targets.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Screen.h"
#include "engine/physics/CharacterController.h"
#include "game/combat/PracticeTarget.h"
#include "game/player/PlayerMover.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkMover.h"

namespace lf::test {
namespace {

using ::testing::IsEmpty;

constexpr const char* kGuns[] = {"Pistol", "Magnum", "Rifle", "Battle Rifle", "Machine Gun", "Minigun"};
constexpr const char* kArmorPieces[] = {"Hips/Spine/Chest/Neck/Head/Head Mesh/Helmet", "Hips/Spine/Chest/Shoulder Pads",
                                        "Hips/Spine/Chest/Chest Plate", "Hips/Belt"};

class ShippedPlayerTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    if (HasFatalFailure()) return;
    Store::UseMemory();
    Screen::SetSize(540, 960);
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    ShippedScene::TearDown();
    Screen::Reset();
  }

  GameObject& Player() { return Find("Player"); }
  float PlayerX() { return Player().transform().Position().x; }

  std::vector<std::string> ShownGuns() {
    std::vector<std::string> shown;
    for (const char* gun : kGuns)
      if (Find(std::string("Player/Gun/Holder/") + gun).ActiveSelf()) shown.push_back(gun);
    return shown;
  }

  // A finger put down at screen x `from` and drawn to `to` over `frames` frames, then lifted;
  // returns the largest distance from the road's middle the player reached meanwhile.
  float Drag(float from, float to, int frames) {
    auto& pointer = input.pointer();
    pointer.Inject({PointerAction::Down, {from, 600.0f}});
    Step();
    float widest = std::abs(PlayerX());
    for (int f = 1; f <= frames; ++f) {
      pointer.Inject({PointerAction::Move, {from + (to - from) * f / frames, 600.0f}});
      Step();
      widest = std::max(widest, std::abs(PlayerX()));
    }
    pointer.Inject({PointerAction::Up, {to, 600.0f}});
    Step(2);
    return std::max(widest, std::abs(PlayerX()));
  }

  // A practice range laid on the road `ahead` units in front of the player, moving with it.
  GameObject* LayPracticeRange(float ahead) {
    const GameObject* templ = Content().FindTemplate("Chunk Practice Targets");
    if (!templ) ADD_FAILURE() << "no practice chunk in the shipped templates";
    assert(templ && "the shipped content has a practice chunk");
    GameObject* range = engine.scene().Instantiate(*templ, Vec3(0.0f, 0.0f, ahead), kIdentity);
    range->GetComponent<ChunkMover>()->Initialize(&Get<ChunkManager>("Track"));
    return range;
  }
};

TEST_F(ShippedPlayerTest, StartsOnTheRoadWithOneModelOneGunAndNoArmor) {
  Load();
  Step(90);
  EXPECT_THAT(Problems(), IsEmpty());
  // Dropped from above the road, it has landed on it.
  EXPECT_TRUE(Get<CharacterController>("Player").IsGrounded());
  EXPECT_NEAR(Player().transform().Position().y, 0.0f, 0.15f);
  EXPECT_NE(Find("Player/Models/Guy").ActiveSelf(), Find("Player/Models/Girl").ActiveSelf());
  EXPECT_THAT(ShownGuns(), ::testing::ElementsAre("Pistol"));
  for (const char* model : {"Guy", "Girl"})
    for (const char* piece : kArmorPieces) {
      SCOPED_TRACE(std::string(model) + "/" + piece);
      EXPECT_FALSE(Find(std::string("Player/Models/") + model + "/" + piece).ActiveSelf());
    }
}

TEST_F(ShippedPlayerTest, StrafesUnderADragWithinTheBorder) {
  Load();
  Step(30);
  const float border = Get<PlayerMover>("Player").movementBorder;
  // A quarter of the screen to the right: a quarter of strafeSpeed along the road's width.
  Drag(270.0f, 405.0f, 20);
  EXPECT_NEAR(PlayerX(), 0.25f * Get<PlayerMover>("Player").strafeSpeed, 0.05f);
  // Far past either side: it stops short of the border and never crosses it.
  EXPECT_LE(Drag(100.0f, 540.0f, 20), border);
  EXPECT_GT(PlayerX(), border - 0.5f);
  EXPECT_LE(Drag(540.0f, 0.0f, 30), border);
  EXPECT_LT(PlayerX(), -(border - 0.5f));
  EXPECT_TRUE(Get<CharacterController>("Player").IsGrounded());
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedPlayerTest, GunFiresAtThePracticeTargetsAsTheyComeNear) {
  Load();
  GameObject* range = LayPracticeRange(24.0f);
  std::vector<PracticeTarget*> targets;
  range->GetComponentsInChildren(targets);
  ASSERT_EQ(targets.size(), 3u);
  bool shotSeen = false;
  for (int f = 0; f < 60 * 7; ++f) {
    Step();
    shotSeen |= engine.scene().Find("Player Bullet") != nullptr;
  }
  EXPECT_TRUE(shotSeen);
  int hitTargets = 0;
  for (PracticeTarget* t : targets) hitTargets += t->DamageTaken() > 0;
  // All three lanes are reached: the gun turns toward each target in turn.
  EXPECT_EQ(hitTargets, 3);
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
