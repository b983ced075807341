/*
 * Runs a character whose left hand follows a grip object through a HandIKTarget component, first
 * with the grip still, then moved, then destroyed.
 */
#include "engine/anim/HandIKTarget.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimTestScene.h"

namespace lf {
namespace {

TEST(HandIKTarget, KeepsTheHandOnItsTargetAsItMoves) {
  test::AnimTestScene s;
  GameObject* grip = s.scene.CreateObject("Grip", s.character);
  grip->transform().SetLocalPosition({-0.05f, 0.7f, 0.25f});
  auto* ik = s.character->AddComponent<HandIKTarget>();
  ik->goal = AvatarIKGoal::LeftHand;
  ik->target = grip;
  s.animator->SetBool(Animator::StringToHash("Rifle Run"), true);
  s.Run(0.1f);
  EXPECT_LT(glm::distance(s.Bone(HumanBone::HandL).Position(), grip->transform().Position()), 1e-3f);

  grip->transform().SetLocalPosition({0.0f, 0.75f, 0.25f});
  s.Run(0.1f);
  EXPECT_LT(glm::distance(s.Bone(HumanBone::HandL).Position(), grip->transform().Position()), 1e-3f);

  // The target field is not cleared here, so the component itself has to notice on the next run
  // that its object is gone.
  s.scene.DestroyImmediate(grip);
  s.Run(0.1f);
  EXPECT_EQ(s.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f) << "no target, no goal";
}

}  // namespace
}  // namespace lf
