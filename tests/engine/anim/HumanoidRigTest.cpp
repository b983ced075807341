/*
 * Builds a humanoid skeleton at a given height, removes part of it and checks what a fresh rig
 * binds.
 */
#include "engine/anim/HumanoidRig.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

TEST(HumanoidRig, BindsBonesByNameAndSkipsMissingOnes) {
  Scene scene;
  GameObject* root = scene.CreateObject("Enemy");
  HumanoidRig::Build(scene, root, 2.2f);
  scene.DestroyImmediate(root->Find("Hips/Spine/Chest/Neck"));  // head goes with it

  HumanoidRig rig;
  // Bind returns the number of bones it found. The neck and the head below it are the two missing
  // ones; their slots stay null and the remaining bones still bind.
  EXPECT_EQ(rig.Bind(*root), kHumanBoneCount - 2);
  EXPECT_EQ(rig.Bone(HumanBone::Neck), nullptr);
  EXPECT_EQ(rig.Bone(HumanBone::Head), nullptr);
  ASSERT_NE(rig.Bone(HumanBone::HandR), nullptr);
  EXPECT_EQ(rig.Bone(HumanBone::HandR)->gameObject().Name(), "Hand.R");
  EXPECT_EQ(rig.RestPosition(HumanBone::Hips), Vec3(0.0f, 1.0f, 0.0f)) << "scaled to twice the height";
  EXPECT_LT(rig.Bone(HumanBone::FootL)->Position().y, 0.1f) << "feet at the bottom";
  EXPECT_LT(rig.Bone(HumanBone::HandL)->Position().x, 0.0f) << "left is -x";
}

}  // namespace
}  // namespace lf
