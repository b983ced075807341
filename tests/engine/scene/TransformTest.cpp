/*
 * Exercises how a child's world pose follows from its parent's, and how names form paths through
 * the hierarchy. The fixture builds one parent and one child; the tests set local values and read
 * back world values, or the reverse. Yaw and ExpectNear keep the arithmetic readable, and the
 * tolerance of 1e-4 absorbs the rounding of rotations.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"

namespace lf {
namespace {

Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  // The scene must stay first: members are initialised in order of declaration, parent needs the
  // scene, and child needs both.
  Scene scene;
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* child = scene.CreateObject("Child", parent);
};

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  parent->transform().SetLocalPose(Vec3(10, 0, 0), Yaw(90));
  parent->transform().SetLocalScale(Vec3(2));
  // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by the
  // parent's 10 to x = 12.
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  ExpectNear(child->transform().Position(), Vec3(12, 0, 0));  // +z turned by 90 degrees of yaw is +x
  ExpectNear(child->transform().Forward(), Vec3(1, 0, 0));
  // The way back: (10, 0, -4) less the parent's position is (0, 0, -4), undoing the yaw gives (4,
  // 0, 0), and halving gives (2, 0, 0).
  child->transform().SetPosition(Vec3(10, 0, -4));
  ExpectNear(child->transform().LocalPosition(), Vec3(2, 0, 0));
}

TEST_F(TransformTest, ChildFollowsWhenParentMovesAgain) {
  child->transform().SetLocalPosition(Vec3(0, 1, 0));
  // Reading the world position before the parent moves matters: a stale result kept from here
  // would show up below as z = 0.
  ExpectNear(child->transform().Position(), Vec3(0, 1, 0));
  uint64_t before = child->transform().WorldVersion();
  parent->transform().Translate(Vec3(0, 0, -5));
  parent->transform().Translate(Vec3(0, 0, -5));
  EXPECT_GT(child->transform().WorldVersion(), before);
  ExpectNear(child->transform().Position(), Vec3(0, 1, -10));
}

TEST_F(TransformTest, TranslateUsesOwnAxesUnlessWorldIsAsked) {
  parent->transform().SetLocalRotation(Yaw(90));
  parent->transform().Translate(Vec3(0, 0, 1));
  ExpectNear(parent->transform().Position(), Vec3(1, 0, 0));
  parent->transform().Translate(Vec3(0, 0, 1), Space::World);
  ExpectNear(parent->transform().Position(), Vec3(1, 0, 1));
}

TEST_F(TransformTest, DetachingKeepsTheWorldPoseUnlessAskedNotTo) {
  parent->transform().SetLocalPose(Vec3(0, 0, 5), Yaw(180));
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  Vec3 world = child->transform().Position();
  child->SetParent(nullptr);
  ExpectNear(child->transform().Position(), world);
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0u);
  // With false the local pose is kept instead, so the former world position (0, 0, 4) becomes the
  // local one.
  child->SetParent(parent, false);
  ExpectNear(child->transform().LocalPosition(), world);
}

TEST_F(TransformTest, PathsAndFindWalkNames) {
  scene.CreateObject("Muzzle", child);
  EXPECT_EQ(parent->Find("Child/Muzzle")->Path(), "Parent/Child/Muzzle");
  EXPECT_EQ(scene.Find("Parent/Child/Muzzle"), parent->Find("Child/Muzzle"));
  EXPECT_EQ(scene.Find("Parent/Nope"), nullptr);
}

}  // namespace
}  // namespace lf
