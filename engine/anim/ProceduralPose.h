#pragma once
// ProceduralPose: the humanoid poses made in code, one per combination of what the legs do
// (stand, run) and what the arms hold (nothing, a one-handed gun, a rifle, a machine gun; or a
// rifle or machine gun carried at the right hip, where a camera behind a big head still sees it).
// A sample gives Euler angles to add to each bone's rest rotation, a bob of the hips, and
// for gun poses where each hand should be, relative to its shoulder.
#include <array>

#include "engine/anim/HumanoidRig.h"
#include "engine/math/Types.h"
#include "engine/scene/Fields.h"

namespace lf {

enum class PoseLegs : int { Stand, Run };
enum class PoseArms : int { Relaxed, OneHandedGun, Rifle, MachineGun, RifleAtHip, MachineGunAtHip };

template <>
struct EnumNames<PoseLegs> {
  static constexpr const char* names[] = {"Stand", "Run"};
};
template <>
struct EnumNames<PoseArms> {
  static constexpr const char* names[] = {"Relaxed", "OneHandedGun", "Rifle", "MachineGun", "RifleAtHip", "MachineGunAtHip"};
};

enum class Hand : int { Left, Right };

struct PoseSample {
  // Degrees (x pitch, y yaw, z roll) on top of each bone's rest rotation. With limbs pointing
  // down, a negative pitch swings a limb forward.
  std::array<Vec3, kHumanBoneCount> euler{};
  // Hips moved by this fraction of their rest height (y: up).
  Vec3 hipsOffset{0.0f};
  // Per hand: how much it should reach its goal (0..1), the goal relative to its shoulder in
  // arm lengths (x toward the body's middle, y up, z forward), and how much the hand turns to
  // face forward (so a gun held in it points where the character looks).
  std::array<float, 2> goalWeight{};
  std::array<Vec3, 2> goal{};
  std::array<float, 2> aimWeight{};

  // this += other * weight, goals weighted by their own weights.
  void Accumulate(const PoseSample& other, float weight);
  // Turns accumulated goal sums into averages.
  void FinishGoals();
};

// `phase` 0..1 through one run stride; `seconds` drives slow idle motion (breathing).
PoseSample SamplePose(PoseLegs legs, PoseArms arms, float phase, float seconds);

}  // namespace lf
