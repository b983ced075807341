/*
 * Builds a truck with a loose part and a gunner, triggers its death effect and checks what comes
 * loose. The fixture hands the effect two lists of bodies, one for the tailgate and one for the
 * gunner's bones, together with his animator. After DeathEffect the test destroys the truck, so
 * whatever was not detached from it would go too.
 */
#include "game/combat/PickUpEffectController.h"

#include <gtest/gtest.h>

#include "game/combat/DebrisRemover.h"
#include "tests/game/combat/DeathEffectFixture.h"

namespace lf::test {
namespace {

// A truck with a loose tailgate and a gunner on its bed whose hips and head are his ragdoll.
class PickUpEffectControllerTest : public DeathEffectFixture {
 protected:
  void SetUp() override {
    DeathEffectFixture::SetUp();
    Ground();
    truck = engine.scene().CreateObject("Truck");
    truck->transform().SetPosition(Vec3(0, 0, 10));
    GameObject* point = engine.scene().CreateObject("Explosion Point", truck);
    point->transform().SetLocalPosition(Vec3(0, 1, 0));
    tailgate = Part("Tailgate", truck, Vec3(0, 1, -2));
    gunner = Humanoid("Gunner", truck, Vec3(0, 1.5f, -1));
    hips = Bone(HumanBone::Hips);
    head = Bone(HumanBone::Head);
    effect = truck->AddComponent<PickUpEffectController>();
    effect->explosionEffect = explosion;
    effect->layerMask = LayerMask::Of(kGround);
    effect->explosionPoint = point;
    effect->rigidbodies = {Ref<Rigidbody>(tailgate)};
    effect->ragdollBodies = {Ref<Rigidbody>(hips), Ref<Rigidbody>(head)};
    effect->dollAnimator = gunner;
  }
  Rigidbody* Bone(HumanBone b) {
    GameObject& bone = gunner->Rig().Bone(b)->gameObject();
    bone.SetLayer(kDebris);
    AddBox(&bone, Vec3(0.2f));
    auto* body = bone.AddComponent<Rigidbody>();
    // Kinematic bones are not moved by physics; the death effect has to release them before the
    // gunner can fall.
    body->isKinematic = true;
    return body;
  }

  GameObject* truck = nullptr;
  Rigidbody* tailgate = nullptr;
  Animator* gunner = nullptr;
  Rigidbody* hips = nullptr;
  Rigidbody* head = nullptr;
  PickUpEffectController* effect = nullptr;
};

TEST_F(PickUpEffectControllerTest, TheTruckExplodesAndTheGunnerIsThrownOffAsARagdoll) {
  Step();
  // Taken after a frame and before the effect, as the world position that detaching must keep:
  // truck (0, 0, 10) plus local (0, 1.5, -1) gives about (0, 1.5, 9).
  Vec3 gunnerAt = gunner->transform().Position();
  effect->DeathEffect();
  EXPECT_EQ(FindRoot("Ground")->ChildCount(), 1u) << "the boss explosion";
  EXPECT_EQ(tailgate->gameObject().Parent(), nullptr);
  EXPECT_FALSE(gunner->Enabled());
  EXPECT_EQ(gunner->gameObject().Parent(), nullptr);
  EXPECT_NEAR(glm::distance(gunner->transform().Position(), gunnerAt), 0.0f, 1e-4f);
  EXPECT_NE(gunner->gameObject().GetComponent<DebrisRemover>(), nullptr);
  for (Rigidbody* bone : {hips, head}) {
    EXPECT_FALSE(bone->isKinematic);
    EXPECT_TRUE(bone->useGravity);
  }
  // The gunner has no parent by now, so destroying the truck must leave him in the scene.
  engine.scene().Destroy(truck);
  Step();
  EXPECT_NE(FindRoot("Gunner"), nullptr) << "outlives the truck";
  EXPECT_GT(head->Velocity().y, 0.0f) << "blown up and away";
}

}  // namespace
}  // namespace lf::test
