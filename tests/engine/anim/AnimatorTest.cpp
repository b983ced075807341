/*
 * Checks how the animator turns bool parameters into a state, blends between states, poses the
 * bones and lets components place the hands. Every test gets a new character, sets parameters by
 * hash and moves time on with Step or Run, so a result depends on the seconds passed in and not on
 * a real clock. One test runs whole scene frames instead, because it switches the component off
 * and on. State weights and bone transforms are read back after the steps.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTestScene.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

namespace lf {
namespace {

using test::AnimTestScene;
using test::IKHook;
using test::LogCapture;

const int kPistol = Animator::StringToHash("Pistol Run");
const int kRifle = Animator::StringToHash("Rifle Run");
const int kMG = Animator::StringToHash("MG Run");

class AnimatorTest : public ::testing::Test {
 protected:
  AnimTestScene s;
};

// All three expected hashes have their top bit set, so as int they are negative. A hash below zero
// is an ordinary value and must not be taken for "no parameter".
TEST_F(AnimatorTest, StringToHashIsThirtyTwoBitFnv1a) {
  static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u), "usable at compile time");
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
  EXPECT_NE(kPistol, kRifle);
  EXPECT_NE(kRifle, kMG);
  EXPECT_NE(Animator::StringToHash("Rifle Run"), Animator::StringToHash("rifle run"));
}

TEST_F(AnimatorTest, ParametersChooseTheFirstMatchingStateElseTheFallback) {
  struct Case {
    const char* name;
    bool pistol, rifle, mg;
    const char* state;
  };
  // Idle stands last in the setup with an empty parameter, so it is what remains when no bool is
  // true. In the last row rifle and machine gun are both true, and Rifle Run wins because it comes
  // earlier in setup->states.
  const Case cases[] = {
      {"nothing set", false, false, false, "Idle"},
      {"pistol", true, false, false, "Pistol Run"},
      {"rifle", false, true, false, "Rifle Run"},
      {"machine gun", false, false, true, "MG Run"},
      {"two set: the earlier state wins", false, true, true, "Rifle Run"},
  };
  for (const Case& c : cases) {
    // Parameters keep their value from one case to the next, so each case writes all three. A
    // pistol left on would win over every later row.
    s.animator->SetBool(kPistol, c.pistol);
    s.animator->SetBool(kRifle, c.rifle);
    s.animator->SetBool(kMG, c.mg);
    s.animator->Step(1.0f);  // longer than any blend
    // Stops the test on -1, which the cast below would turn into a huge index into the states.
    ASSERT_GE(s.animator->CurrentState(), 0) << c.name;
    EXPECT_EQ(s.setup->states[static_cast<size_t>(s.animator->CurrentState())].name, c.state) << c.name;
    EXPECT_FLOAT_EQ(s.animator->StateWeight(c.state), 1.0f) << c.name;
  }
}

TEST_F(AnimatorTest, StateChangesBlendOverTheCrossFade) {
  s.animator->SetBool(kPistol, true);
  s.animator->Step(0.01f);
  EXPECT_FLOAT_EQ(s.animator->StateWeight("Pistol Run"), 1.0f) << "the first step shows its state at once";

  s.animator->SetBool(kPistol, false);
  s.animator->SetBool(kRifle, true);
  // The setup's cross-fade is 0.15 s, so 0.075 s is exactly half of it: 0.5 for the new state and
  // 0.5 for the old.
  s.animator->Step(0.075f);
  EXPECT_NEAR(s.animator->StateWeight("Rifle Run"), 0.5f, 1e-5f);
  EXPECT_NEAR(s.animator->StateWeight("Pistol Run"), 0.5f, 1e-5f);

  // Changed again mid-blend: the new state rises, the other two share the rest as they were.
  s.animator->SetBool(kRifle, false);
  s.animator->SetBool(kMG, true);
  // 0.03 s is a fifth of the fade, so MG Run has 0.2. The other 0.8 is split in the 1:1 ratio the
  // two older states had when the change came, 0.4 each.
  s.animator->Step(0.03f);
  EXPECT_NEAR(s.animator->StateWeight("MG Run"), 0.2f, 1e-5f);
  EXPECT_NEAR(s.animator->StateWeight("Rifle Run"), 0.4f, 1e-5f);
  EXPECT_NEAR(s.animator->StateWeight("Pistol Run"), 0.4f, 1e-5f);
  // Together with the 0.03 s before, this makes the full 0.15 s, so both older states must have
  // dropped out.
  s.animator->Step(0.12f);
  EXPECT_FLOAT_EQ(s.animator->StateWeight("MG Run"), 1.0f);
  EXPECT_FLOAT_EQ(s.animator->StateWeight("Rifle Run") + s.animator->StateWeight("Pistol Run"), 0.0f);
}

TEST_F(AnimatorTest, UndeclaredParametersAreIgnoredAndReportedOnce) {
  LogCapture log;
  const int unknown = Animator::StringToHash("Dance");
  s.animator->SetBool(unknown, true);
  s.animator->SetBool(unknown, true);
  EXPECT_FALSE(s.animator->GetBool(unknown));
  EXPECT_FALSE(s.animator->HasParameter(unknown));
  // Two SetBool calls and two queries leave a single line, so a wrong name used every frame does
  // not flood the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(s.animator->HasParameter(Animator::StringToHash("Celebrate"))) << "declared without a state";
}

// Setter runs its Awake before the animator's: the parameter must already exist.
class SetsRifleOnAwake : public Component {
  LF_COMPONENT(SetsRifleOnAwake)
 public:
  Ref<Animator> animator;
  void VisitFields(FieldVisitor& v) override { Field(v, "animator", animator); }
  // Follows the reference without a check, so the animator must be filled in before this component
  // wakes.
  void Awake() override { animator->SetBool(kRifle, true); }
};

TEST_F(AnimatorTest, ParametersSetBeforeTheAnimatorWakesCount) {
  Scene scene;
  Animator* animator = nullptr;
  // The controller is created first so that it wakes first. Its reference is set only at the end
  // of the callback, so the test also relies on Load waking components after the callback has
  // returned.
  scene.Load([&](Scene& sc) {
    GameObject* controller = sc.CreateObject("Controller");
    auto* setter = controller->AddComponent<SetsRifleOnAwake>();
    GameObject* model = sc.CreateObject("Model");
    HumanoidRig::Build(sc, model);
    animator = s.AddAnimator(*model);
    setter->animator = animator;
  });
  // A first step shows its state without a blend, so even 0.01 s gives full weight if the early
  // SetBool was kept. Had it been lost, Idle would have the weight.
  animator->Step(0.01f);
  EXPECT_FLOAT_EQ(animator->StateWeight("Rifle Run"), 1.0f);
}

TEST_F(AnimatorTest, ASetupAssignedAfterAddingTheComponentIsUsed) {
  GameObject* model = s.scene.CreateObject("Late");
  HumanoidRig::Build(s.scene, model);
  auto* late = model->AddComponent<Animator>();  // wakes at once, still without a setup
  EXPECT_FALSE(late->HasParameter(kRifle));
  // The setup has to be in place before SetBool: until then the rifle parameter is undeclared, as
  // the check above shows, and setting it would be ignored.
  late->setup = AssetRef<AnimatorSetup>(s.setup.get(), "Runner");
  late->SetBool(kRifle, true);
  late->Step(0.01f);
  EXPECT_FLOAT_EQ(late->StateWeight("Rifle Run"), 1.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesThePoseAlone) {
  // The clock is shared by the whole program, so it is reset here and again at the end to keep
  // these frames out of other tests.
  Time::Reset();
  // One frame as the scene runs it. The enabled flag is tested through these passes rather than by
  // calling Step on the animator directly.
  auto frame = [&] {
    Time::BeginFrame(1.0f / 60.0f);
    s.scene.RunStart();
    s.scene.RunUpdate();
    s.scene.RunLateUpdate();
  };
  s.animator->SetBool(kPistol, true);
  for (int i = 0; i < 10; ++i) frame();
  Quat posed = s.Bone(HumanBone::UpperLegL).LocalRotation();

  s.animator->SetEnabled(false);
  // A ragdoll moves the bones now.
  Quat fallen = glm::angleAxis(1.2f, Vec3(1.0f, 0.0f, 0.0f));
  s.Bone(HumanBone::UpperLegL).SetLocalRotation(fallen);
  for (int i = 0; i < 10; ++i) frame();
  // Compared exactly: a disabled animator may not write the bone at all, not even a value close to
  // the one it found.
  EXPECT_EQ(s.Bone(HumanBone::UpperLegL).LocalRotation(), fallen);

  s.animator->SetEnabled(true);
  // A single frame is enough for the animation to take the bone back from the pose set by hand.
  frame();
  EXPECT_NE(s.Bone(HumanBone::UpperLegL).LocalRotation(), fallen);
  EXPECT_NE(s.Bone(HumanBone::UpperLegL).LocalRotation(), posed) << "the stride went on";
  Time::Reset();
}

TEST_F(AnimatorTest, RunningLegsTakeTurnsAndAFrozenClockHoldsThePose) {
  // The pistol state's 0.6 s is the length of a stride, so 0.15 s is a quarter of it and 0.3 s is
  // half.
  s.animator->SetBool(kPistol, true);
  // A quarter stride, then half a stride later: the leading foot changes sides.
  s.Run(0.15f);
  float leadA = s.LocalBone(HumanBone::FootL).z - s.LocalBone(HumanBone::FootR).z;
  s.Run(0.3f);
  float leadB = s.LocalBone(HumanBone::FootL).z - s.LocalBone(HumanBone::FootR).z;
  // The first lead must be clearly more than noise, or the sign test below would mean little. A
  // negative product says the two leads have opposite signs.
  EXPECT_GT(std::abs(leadA), 0.1f);
  EXPECT_LT(leadA * leadB, 0.0f) << "left and right lead in turn";

  Vec3 before = s.LocalBone(HumanBone::FootL);
  for (int i = 0; i < 5; ++i) s.animator->Step(0.0f);
  EXPECT_EQ(s.LocalBone(HumanBone::FootL), before) << "time scale 0 stops the stride";
}

TEST_F(AnimatorTest, GunPosesHoldTheHandsInFrontAndAimTheGunHand) {
  struct Case {
    const char* name;
    int parameter;
    bool leftForward;
    bool besideTheBody;  // a one-handed gun is held out to the side, where a camera behind sees it
  };
  const Case cases[] = {{"pistol", kPistol, false, true}, {"rifle", kRifle, true, false}, {"machine gun", kMG, true, false}};
  // Taken before the first step, so it is the shoulder of the skeleton as built. It is measured in
  // the character's own space, where x grows to its right and z to its front.
  Vec3 shoulder = s.LocalBone(HumanBone::UpperArmR);
  for (const Case& c : cases) {
    // Turns on the case's parameter and turns off the others, since an earlier state left on would
    // win.
    for (int p : {kPistol, kRifle, kMG}) s.animator->SetBool(p, p == c.parameter);
    // Longer than the 0.15 s cross-fade, so no part of the previous case's pose is left in the
    // hands.
    s.Run(0.5f);
    Vec3 right = s.LocalBone(HumanBone::HandR);
    Vec3 left = s.LocalBone(HumanBone::HandL);
    EXPECT_GT(right.z, 0.1f) << c.name << ": the gun hand is in front";
    if (c.besideTheBody) {
      EXPECT_GT(right.x, shoulder.x + 0.1f) << c.name << ": and out beside the body";
    } else {
      EXPECT_LT(right.x, shoulder.x) << c.name << ": and toward the middle";
    }
    if (c.leftForward) {
      EXPECT_GT(left.z, right.z - 0.05f) << c.name << ": the other hand supports the barrel";
    }
    // A dot product of 0.99 allows the hand to point about 8 degrees away from the character's
    // forward direction.
    Vec3 handForward = s.Bone(HumanBone::HandR).Forward();
    EXPECT_GT(glm::dot(handForward, s.character->transform().Forward()), 0.99f) << c.name;
  }
  for (int p : {kPistol, kRifle, kMG}) s.animator->SetBool(p, false);
  s.Run(0.5f);
  EXPECT_LT(s.LocalBone(HumanBone::HandR).y, shoulder.y - 0.2f) << "idle arms hang";
}

TEST_F(AnimatorTest, IKPassCallsTheComponentsOfItsObjectOnly) {
  std::vector<std::string> calls;
  auto* own = s.character->AddComponent<IKHook>();
  own->onIK = [&](int layer) { calls.push_back("own " + std::to_string(layer)); };
  auto* disabled = s.character->AddComponent<IKHook>();
  disabled->onIK = [&](int) { calls.push_back("disabled"); };
  disabled->SetEnabled(false);
  auto* other = s.scene.CreateObject("Elsewhere")->AddComponent<IKHook>();
  other->onIK = [&](int) { calls.push_back("other"); };
  s.animator->Step(0.02f);
  // Comparing the whole list also shows that the hook ran just once in the step, with layer 0.
  EXPECT_EQ(calls, std::vector<std::string>{"own 0"});
}

TEST_F(AnimatorTest, IKWeightsLastOneStep) {
  bool set = true;
  auto* hook = s.character->AddComponent<IKHook>();
  hook->onIK = [&](int) {
    if (!set) return;
    s.animator->SetIKPosition(AvatarIKGoal::LeftHand, Vec3(0.1f, 0.8f, 0.3f));
    // Weights go from 0 to 1, so 3.0 is stored as 1.0.
    s.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 3.0f);
  };
  s.animator->Step(0.02f);
  EXPECT_EQ(s.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f) << "clamped";
  EXPECT_EQ(s.animator->GetIKPosition(AvatarIKGoal::LeftHand), Vec3(0.1f, 0.8f, 0.3f));
  EXPECT_EQ(s.animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  set = false;
  // The hook still runs but sets nothing, and the weight is back at 0. A component that wants to
  // hold a hand in place must therefore set its goal in every pass.
  s.animator->Step(0.02f);
  EXPECT_EQ(s.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f) << "not set in this pass";
}

TEST_F(AnimatorTest, HandGoalsFromTheIKPassAreReached) {
  // Hands on two grip points of a mounted gun, as a gunner's do.
  Vec3 leftGrip = s.character->transform().TransformPoint({-0.1f, 0.7f, 0.25f});
  Vec3 rightGrip = s.character->transform().TransformPoint({0.12f, 0.65f, 0.15f});
  // Captured by reference, so the steps further down change the pull of both hands without a new
  // hook.
  float weight = 1.0f;
  auto* hook = s.character->AddComponent<IKHook>();
  hook->onIK = [&](int) {
    s.animator->SetIKPosition(AvatarIKGoal::LeftHand, leftGrip);
    s.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    s.animator->SetIKPosition(AvatarIKGoal::RightHand, rightGrip);
    s.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
  };
  s.Run(0.2f);
  EXPECT_LT(glm::distance(s.Bone(HumanBone::HandL).Position(), leftGrip), 1e-3f);
  EXPECT_LT(glm::distance(s.Bone(HumanBone::HandR).Position(), rightGrip), 1e-3f);

  // Half weight: halfway from where the animation puts the hand.
  weight = 0.0f;
  // A step of zero seconds keeps the stride where it is. The hand measured at weight 0 and the one
  // at weight 0.5 then start from the same animated pose, and the midpoint can be compared.
  s.animator->Step(0.0f);
  Vec3 animated = s.Bone(HumanBone::HandL).Position();
  weight = 0.5f;
  s.animator->Step(0.0f);
  EXPECT_LT(glm::distance(s.Bone(HumanBone::HandL).Position(), (animated + leftGrip) * 0.5f), 1e-3f);
}

TEST_F(AnimatorTest, WithoutASetupOnlyTheIKPassRuns) {
  GameObject* doll = s.scene.CreateObject("Doll");
  HumanoidRig::Build(s.scene, doll);
  auto* bare = doll->AddComponent<Animator>();
  int passes = 0;
  doll->AddComponent<IKHook>()->onIK = [&](int) { ++passes; };
  Quat rest = bare->Rig().Bone(HumanBone::UpperLegL)->LocalRotation();
  bare->Step(0.1f);
  EXPECT_EQ(passes, 1);
  // -1 stands for no state, so callers have to check it before using it as an index.
  EXPECT_EQ(bare->CurrentState(), -1);
  EXPECT_EQ(bare->Rig().Bone(HumanBone::UpperLegL)->LocalRotation(), rest);
}

}  // namespace
}  // namespace lf
