#pragma once
// HumanoidRig: the bones of a humanoid model, found by name under the character's root
// object, with their rest pose. Bones are ordinary child objects; a model's meshes hang
// under them, so posing writes bone Transforms only. Any bone may be missing (a simple model
// without a neck or feet); posing skips it.
//
// Rest pose convention: limbs point down (-y) from their joint, the spine and head point up,
// the character faces +z. Build() makes such a skeleton, for samples and tests.
#include <array>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"

namespace lf {

class GameObject;
class Scene;
class Transform;

enum class HumanBone : int {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  UpperLegR,
  LowerLegR,
  FootR,
};
inline constexpr int kHumanBoneCount = 17;

class HumanoidRig {
 public:
  // "Hips", "Spine", "Chest", "Neck", "Head", "UpperArm.L", "LowerArm.L", "Hand.L",
  // "UpperArm.R", ..., "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", ...
  static std::string_view BoneName(HumanBone bone);

  // Finds the bones under `root` (depth first, first match) and records their current local
  // pose as the rest pose. Returns the number of bones found.
  int Bind(GameObject& root);
  bool Bound() const { return found_ > 0; }

  // Null when missing or destroyed since.
  Transform* Bone(HumanBone bone) const;
  Vec3 RestPosition(HumanBone bone) const { return restPosition_[Index(bone)]; }
  Quat RestRotation(HumanBone bone) const { return restRotation_[Index(bone)]; }

  // A skeleton with friendly proportions (big head, short limbs), `height` units tall, its feet
  // at the parent's origin; returns the Hips object.
  static GameObject* Build(Scene& scene, GameObject* parent, float height = 1.1f);

 private:
  static int Index(HumanBone bone) { return static_cast<int>(bone); }

  std::array<Ref<GameObject>, kHumanBoneCount> bones_{};
  std::array<Vec3, kHumanBoneCount> restPosition_{};
  std::array<Quat, kHumanBoneCount> restRotation_{};
  int found_ = 0;
};

}  // namespace lf
