/*
 * Checks that the gunner's hands are pulled onto the two handles through inverse kinematics, frame
 * after frame. The handles are children of the gun, so moving the gun moves both targets, and the
 * following Step has to bring the hands after them.
 */
#include "game/combat/PickUpMachineGunnerAnimController.h"

#include <gtest/gtest.h>

#include "tests/game/combat/DeathEffectFixture.h"

namespace lf::test {
namespace {

using PickUpMachineGunnerAnimControllerTest = DeathEffectFixture;

TEST_F(PickUpMachineGunnerAnimControllerTest, HandsStayOnTheGunsHandlesAsTheGunMoves) {
  GameObject* truck = engine.scene().CreateObject("Truck");
  Animator* gunner = Humanoid("Gunner", truck, Vec3(0.0f));
  GameObject* gun = engine.scene().CreateObject("Gun", truck);
  gun->transform().SetLocalPosition(Vec3(0, 0.7f, 0.3f));
  GameObject* left = engine.scene().CreateObject("Left Handle", gun);
  left->transform().SetLocalPosition(Vec3(-0.1f, 0, 0));
  GameObject* right = engine.scene().CreateObject("Right Handle", gun);
  right->transform().SetLocalPosition(Vec3(0.1f, 0, 0));
  auto* hands = gunner->gameObject().AddComponent<PickUpMachineGunnerAnimController>();
  hands->leftHandHolder = left;
  hands->rightHandHolder = right;

  // The first place is where the gun already stands; the second shifts it by 0.05 on each axis, so
  // hands posed just once would fail. Both must stay within reach of the arms.
  for (Vec3 gunAt : {Vec3(0, 0.7f, 0.3f), Vec3(0.05f, 0.75f, 0.25f)}) {
    gun->transform().SetLocalPosition(gunAt);
    Step();
    EXPECT_EQ(gunner->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(gunner->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    Transform& handL = *gunner->Rig().Bone(HumanBone::HandL);
    Transform& handR = *gunner->Rig().Bone(HumanBone::HandR);
    EXPECT_LT(glm::distance(handL.Position(), left->transform().Position()), 1e-3f);
    EXPECT_LT(glm::distance(handR.Position(), right->transform().Position()), 1e-3f);
  }
}

}  // namespace
}  // namespace lf::test
