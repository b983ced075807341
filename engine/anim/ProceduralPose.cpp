#include "engine/anim/ProceduralPose.h"

#include <algorithm>
#include <cmath>

namespace lf {
namespace {

constexpr float kTwoPi = 6.28318531f;

// Hip carry: how far the chest turns toward the gun, and the hand goals (see PoseSample). The
// right hand's goals are where the long guns' grips sit beside the hip; the left hand only
// heads across the body, as the gun's side handle takes it the rest of the way.
constexpr float kHipCarryChestTurn = 45.0f;
const Vec3 kRifleAtHipRightGoal{-0.37f, -0.55f, 0.05f};
const Vec3 kRifleAtHipLeftGoal{1.04f, -0.36f, 0.69f};
const Vec3 kMachineGunAtHipRightGoal{-0.415f, -0.665f, 0.0f};
const Vec3 kMachineGunAtHipLeftGoal{1.08f, -0.5f, 0.6f};

Vec3& At(PoseSample& p, HumanBone bone) { return p.euler[static_cast<int>(bone)]; }

void Legs(PoseSample& p, PoseLegs legs, float s, float c, float seconds) {
  if (legs == PoseLegs::Run) {
    float thighL = -32.0f * s, thighR = 32.0f * s;
    // A knee folds most while its leg swings forward.
    float kneeL = 10.0f + 60.0f * std::max(0.0f, c), kneeR = 10.0f + 60.0f * std::max(0.0f, -c);
    At(p, HumanBone::UpperLegL).x = thighL;
    At(p, HumanBone::UpperLegR).x = thighR;
    At(p, HumanBone::LowerLegL).x = kneeL;
    At(p, HumanBone::LowerLegR).x = kneeR;
    At(p, HumanBone::FootL).x = -(thighL + kneeL) * 0.6f;
    At(p, HumanBone::FootR).x = -(thighR + kneeR) * 0.6f;
    // The pelvis turns with the leading leg, the shoulders against it; the head stays level.
    At(p, HumanBone::Hips).y = 6.0f * s;
    At(p, HumanBone::Spine) = Vec3(8.0f, -9.0f * s, 0.0f);
    At(p, HumanBone::Chest).y = -3.0f * s;
    At(p, HumanBone::Neck) = Vec3(-3.0f, 3.0f * s, 0.0f);
    At(p, HumanBone::Head) = Vec3(-3.0f, 3.0f * s, 0.0f);
    p.hipsOffset.y = 0.045f * std::abs(c) - 0.02f;
    return;
  }
  float breath = std::sin(kTwoPi * seconds / 3.0f);
  At(p, HumanBone::UpperLegL).z = -3.0f;
  At(p, HumanBone::UpperLegR).z = 3.0f;
  At(p, HumanBone::LowerLegL).x = 3.0f;
  At(p, HumanBone::LowerLegR).x = 3.0f;
  At(p, HumanBone::Spine).x = 1.5f + 1.2f * breath;
  At(p, HumanBone::Head).x = -1.0f - 0.6f * breath;
}

void RelaxedArm(PoseSample& p, Hand hand, PoseLegs legs, float s, float seconds) {
  bool left = hand == Hand::Left;
  HumanBone upper = left ? HumanBone::UpperArmL : HumanBone::UpperArmR;
  HumanBone lower = left ? HumanBone::LowerArmL : HumanBone::LowerArmR;
  HumanBone wrist = left ? HumanBone::HandL : HumanBone::HandR;
  float out = left ? -1.0f : 1.0f;  // roll that lifts the arm away from the body
  if (legs == PoseLegs::Run) {
    // Each arm swings against its leg.
    float swing = left ? 40.0f * s : -40.0f * s;
    float forward = left ? std::max(0.0f, -s) : std::max(0.0f, s);
    At(p, upper) = Vec3(swing, 0.0f, 8.0f * out);
    At(p, lower).x = -60.0f - 20.0f * forward;
    At(p, wrist).x = -10.0f;
    return;
  }
  float breath = std::sin(kTwoPi * seconds / 3.0f);
  At(p, upper).z = (7.0f + breath) * out;
  At(p, lower).x = -12.0f;
}

// A gun arm: a rough forward-kinematic pose (so blends pass through something sensible) and
// the hand goal that two-bone IK then reaches.
void GunArm(PoseSample& p, Hand hand, Vec3 upperEuler, float elbow, Vec3 goal, float aim) {
  bool left = hand == Hand::Left;
  float out = left ? -1.0f : 1.0f;
  At(p, left ? HumanBone::UpperArmL : HumanBone::UpperArmR) = Vec3(upperEuler.x, upperEuler.y * out, upperEuler.z * out);
  At(p, left ? HumanBone::LowerArmL : HumanBone::LowerArmR).x = elbow;
  int h = static_cast<int>(hand);
  p.goalWeight[h] = 1.0f;
  p.goal[h] = goal;
  p.aimWeight[h] = aim;
}

// The chest turns toward the gun side, bringing the far shoulder forward so that hand reaches
// across the body; the neck turns back so the head still looks down the road.
void TurnChest(PoseSample& p, float degrees) {
  At(p, HumanBone::Chest).y += degrees;
  At(p, HumanBone::Neck).y -= degrees;
}

void Arms(PoseSample& p, PoseArms arms, PoseLegs legs, float s, float seconds) {
  switch (arms) {
    case PoseArms::Relaxed:
      RelaxedArm(p, Hand::Left, legs, s, seconds);
      RelaxedArm(p, Hand::Right, legs, s, seconds);
      break;
    case PoseArms::OneHandedGun:
      // Pistol arm out at shoulder height and off to the side, where a camera behind the head
      // still sees the gun; the other arm runs free.
      GunArm(p, Hand::Right, {-80.0f, -30.0f, 0.0f}, -5.0f, {-0.45f, -0.02f, 0.88f}, 1.0f);
      RelaxedArm(p, Hand::Left, legs, s, seconds);
      break;
    case PoseArms::Rifle:
      // Stock at the chest, the other hand forward under the barrel.
      GunArm(p, Hand::Right, {-30.0f, 0.0f, 15.0f}, -85.0f, {0.30f, -0.42f, 0.50f}, 1.0f);
      GunArm(p, Hand::Left, {-60.0f, 0.0f, 5.0f}, -40.0f, {0.55f, -0.25f, 0.75f}, 0.0f);
      break;
    case PoseArms::MachineGun:
      // Carried low at the hip; the body leans back against the weight.
      GunArm(p, Hand::Right, {-15.0f, 0.0f, 12.0f}, -80.0f, {0.22f, -0.72f, 0.42f}, 1.0f);
      GunArm(p, Hand::Left, {-35.0f, 0.0f, 8.0f}, -70.0f, {0.60f, -0.50f, 0.55f}, 0.0f);
      At(p, HumanBone::Spine).x -= 6.0f;
      break;
    case PoseArms::RifleAtHip:
      // Right hand on the pistol grip at the hip, the gun out beside the body; the left hand
      // comes across to the gun's side handle.
      TurnChest(p, kHipCarryChestTurn);
      GunArm(p, Hand::Right, {-35.0f, 0.0f, 20.0f}, -70.0f, kRifleAtHipRightGoal, 1.0f);
      GunArm(p, Hand::Left, {-60.0f, 0.0f, -10.0f}, -60.0f, kRifleAtHipLeftGoal, 0.0f);
      break;
    case PoseArms::MachineGunAtHip:
      // As the rifle, a little lower; the body leans back against the weight.
      TurnChest(p, kHipCarryChestTurn);
      GunArm(p, Hand::Right, {-30.0f, 0.0f, 20.0f}, -65.0f, kMachineGunAtHipRightGoal, 1.0f);
      GunArm(p, Hand::Left, {-55.0f, 0.0f, -10.0f}, -60.0f, kMachineGunAtHipLeftGoal, 0.0f);
      At(p, HumanBone::Spine).x -= 6.0f;
      break;
  }
}

}  // namespace

void PoseSample::Accumulate(const PoseSample& other, float weight) {
  for (int i = 0; i < kHumanBoneCount; ++i) euler[i] += other.euler[i] * weight;
  hipsOffset += other.hipsOffset * weight;
  for (int h = 0; h < 2; ++h) {
    float w = other.goalWeight[h] * weight;
    goalWeight[h] += w;
    goal[h] += other.goal[h] * w;
    aimWeight[h] += other.aimWeight[h] * weight;
  }
}

void PoseSample::FinishGoals() {
  for (int h = 0; h < 2; ++h)
    if (goalWeight[h] > 1e-6f) goal[h] /= goalWeight[h];
}

PoseSample SamplePose(PoseLegs legs, PoseArms arms, float phase, float seconds) {
  PoseSample p;
  float s = std::sin(kTwoPi * phase), c = std::cos(kTwoPi * phase);
  Legs(p, legs, s, c, seconds);
  Arms(p, arms, legs, s, seconds);
  return p;
}

}  // namespace lf
