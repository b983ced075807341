// The shipped player, run in the shipped scene: it starts on the road with one model, one gun
// and no armor, strafes under a drag within its border, its gun fires at the practice targets,
// the gun and the run follow the weapon level, the toggle swaps the models, armor follows
// health, and at game over the body falls as one ragdoll.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/input/Screen.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/combat/DamageReceivers.h"
#include "game/combat/PracticeTarget.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerEffectController.h"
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
  static std::string Model(bool guy) { return std::string("Player/Models/") + (guy ? "Guy" : "Girl"); }
  int ArmorShown(bool guy) {
    int shown = 0;
    for (const char* piece : kArmorPieces) shown += Find(Model(guy) + "/" + piece).ActiveSelf();
    return shown;
  }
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
    auto& pointer = input().pointer();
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
    GameObject* range = engine().scene().Instantiate(*templ, Vec3(0.0f, 0.0f, ahead), kIdentity);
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
    shotSeen |= engine().scene().Find("Player Bullet") != nullptr;
  }
  EXPECT_TRUE(shotSeen);
  int hitTargets = 0;
  for (PracticeTarget* t : targets) hitTargets += t->DamageTaken() > 0;
  // All three lanes are reached: the gun turns toward each target in turn.
  EXPECT_EQ(hitTargets, 3);
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedPlayerTest, ShowsTheGunOfTheStoredWeaponLevelWithItsRunAndTheLeftHandOnItsGrip) {
  struct Case {
    int level;
    const char* gun;
    const char* run;
    bool twoHanded;
  };
  const Case cases[] = {
      {0, "Pistol", "Pistol Run", false},       {6, "Magnum", "Pistol Run", false},
      {8, "Rifle", "Rifle Run", true},          {15, "Battle Rifle", "Rifle Run", true},
      {16, "Machine Gun", "MG Run", true},      {30, "Minigun", "MG Run", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    engine().scene().Unload();
    Store::UseMemory();
    Store::SetInt(SaveKeys::WeaponUpgradeLevel, c.level);
    Load();
    Step(30);
    EXPECT_THAT(ShownGuns(), ::testing::ElementsAre(c.gun));
    auto& animator = Get<Animator>(Model(true));
    for (const char* run : {"Pistol Run", "Rifle Run", "MG Run"})
      EXPECT_EQ(animator.GetBool(Animator::StringToHash(run)), std::string(run) == c.run) << run;
    std::string gun = std::string("Player/Gun/Holder/") + c.gun;
    Vec3 hand = Find(Model(true) + "/Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L").transform().Position();
    Vec3 grip = Find(gun + "/Left Hand Grip").transform().Position();
    // A long gun is held in both hands; a pistol leaves the left hand by the hip.
    if (c.twoHanded) {
      EXPECT_LT(glm::distance(hand, grip), 0.06f);
    }
    Vec3 rightHand = Find(Model(true) + "/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R").transform().Position();
    EXPECT_LT(glm::distance(rightHand, Find(gun + "/Right Hand Grip").transform().Position()), 0.06f)
        << "the right hand holds the gun";
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

// The camera looks down from behind the player over its big head: every gun, from the pistol
// to the minigun, is held where it is seen, not hidden behind the head or the body, so that each
// upgrade shows on the hero. Seen: the first thing on the bodies' layer that the camera's line to
// the gun's middle meets is the gun.
TEST_F(ShippedPlayerTest, TheCameraSeesEveryGunBesideTheHero) {
  struct Case {
    int level;
    const char* gun;
  };
  const Case cases[] = {{0, "Pistol"},        {6, "Magnum"},       {8, "Rifle"},
                        {12, "Battle Rifle"}, {16, "Machine Gun"}, {20, "Minigun"}};
  for (const Case& c : cases) {
    for (bool guy : {true, false}) {
      SCOPED_TRACE(std::string(c.gun) + (guy ? " on the guy" : " on the girl"));
      engine().scene().Unload();
      Store::UseMemory();
      Store::SetInt(SaveKeys::WeaponUpgradeLevel, c.level);
      Store::SetInt(SaveKeys::Gen, guy ? 1 : 0);
      Load();
      Step(30);
      ASSERT_TRUE(Find(Model(guy)).ActiveSelf());
      const GameObject& gun = Find(std::string("Player/Gun/Holder/") + c.gun);
      const auto* box = gun.GetComponent<BoxCollider>();
      ASSERT_NE(box, nullptr);
      PhysicsWorld::Current()->SyncTransforms();
      const Vec3 eye = Find("Camera").transform().Position();
      const Vec3 middle = gun.transform().TransformPoint(box->center);
      auto hit = PhysicsWorld::Current()->Raycast(eye, middle - eye, glm::distance(eye, middle) + 0.5f,
                                                  LayerMask::Of(Content().LayerIndex("Ragdoll")), false);
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->gameObject, &gun) << "the camera's line meets " << hit->gameObject->Name() << " first";
    }
  }
}

TEST_F(ShippedPlayerTest, TheToggleSwapsTheModelsAndTheStoreRemembersTheChoice) {
  Load();
  Step(5);
  EXPECT_TRUE(Find(Model(true)).ActiveSelf());
  EXPECT_FALSE(Find(Model(false)).ActiveSelf());
  ASSERT_TRUE(Get<Button>("HUD/Gender Button").Click());
  Step(5);
  EXPECT_FALSE(Find(Model(true)).ActiveSelf());
  EXPECT_TRUE(Find(Model(false)).ActiveSelf());
  EXPECT_EQ(Store::GetInt(SaveKeys::Gen, 1), 0);
  // A new run (the scene loaded again) starts with the girl.
  engine().scene().Unload();
  Load();
  Step(5);
  EXPECT_FALSE(Find(Model(true)).ActiveSelf());
  EXPECT_TRUE(Find(Model(false)).ActiveSelf());
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedPlayerTest, ArmorPiecesFollowHealthOnBothModels) {
  Store::SetInt(SaveKeys::CurrentHealth, 5);
  Store::SetInt(SaveKeys::MaxHealth, 5);
  Load();
  Step(5);
  EXPECT_EQ(ArmorShown(true), 4);
  EXPECT_EQ(ArmorShown(false), 4);
  ASSERT_TRUE(DealDamage(Find("Player/Hitbox"), 2));
  Step();
  EXPECT_EQ(ArmorShown(true), 2);
  EXPECT_EQ(ArmorShown(false), 2);
  EXPECT_TRUE(Find("Player/Models/Guy/Hips/Spine/Chest/Neck/Head/Head Mesh/Helmet").ActiveSelf()) << "the first piece stays";
  EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(ShippedPlayerTest, AtGameOverTheBodyFallsAsOneRagdollOntoTheRoad) {
  Load();
  Step(60);
  const auto& bodies = Get<PlayerEffectController>("Player/Effects").rigidbodies;
  // The shown model's bones, each with the distance to its parent bone at the moment of death.
  struct Bone {
    Rigidbody* body;
    const Transform* parent;
    float length;
  };
  std::vector<Bone> bones;
  for (const Ref<Rigidbody>& body : bodies) {
    if (!body->gameObject().ActiveInHierarchy()) continue;
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    const Transform* parent = body->transform().Parent();
    while (parent && !parent->gameObject().GetComponent<Rigidbody>()) parent = parent->Parent();
    if (parent) bones.push_back({body.Get(), parent, glm::distance(body->transform().Position(), parent->Position())});
  }
  ASSERT_EQ(bones.size(), 10u) << "eleven bones, ten of them joined to another (the gun falls loose)";
  const float hipsBefore = Find(Model(true) + "/Hips").transform().Position().y;

  ASSERT_TRUE(DealDamage(Find("Player/Hitbox"), 1));  // health 1: the first hit ends the run
  Step(150);
  for (const Ref<Rigidbody>& body : bodies) {
    if (!body->gameObject().ActiveInHierarchy()) continue;
    SCOPED_TRACE(body->gameObject().Name());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_GT(body->transform().Position().y, -0.05f) << "on the road, not through it";
    EXPECT_LT(body->Velocity().y, 0.5f) << "come to rest";
  }
  EXPECT_LT(Find(Model(true) + "/Hips").transform().Position().y, hipsBefore - 0.3f) << "the body has fallen";
  for (const Bone& b : bones) {
    SCOPED_TRACE(b.body->gameObject().Name());
    EXPECT_NEAR(glm::distance(b.body->transform().Position(), b.parent->Position()), b.length, 0.05f) << "still joined";
  }
  EXPECT_THAT(Problems(), IsEmpty());
}

}  // namespace
}  // namespace lf::test
