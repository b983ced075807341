/*
 * Binds bones by searching the object tree for fixed names, and can build a matching skeleton from
 * the same name table. Bind fills the bone references and rest pose that Bone and the rest getters
 * then read by enum value. Before Bind, Bone finds nothing.
 */
#include "engine/anim/HumanoidRig.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf {
namespace {

// Indexed by HumanBone, so the order here must match the enum.
constexpr std::string_view kNames[kHumanBoneCount] = {
    "Hips",       "Spine",      "Chest",      "Neck",      "Head",       "UpperArm.L",
    "LowerArm.L", "Hand.L",     "UpperArm.R", "LowerArm.R", "Hand.R",    "UpperLeg.L",
    "LowerLeg.L", "Foot.L",     "UpperLeg.R", "LowerLeg.R", "Foot.R",
};

// Tests descendants only, not the object itself. A child's whole subtree is searched before its
// next sibling.
GameObject* FindDeep(GameObject& object, std::string_view name) {
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    GameObject* child = object.Child(i);
    if (child->Name() == name) return child;
    if (GameObject* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::string_view HumanoidRig::BoneName(HumanBone bone) { return kNames[Index(bone)]; }

// Call it while the skeleton stands in its rest pose, since whatever pose the bones have now is
// recorded as rest. A missing bone still fills its slot, with a zero position and identity
// rotation, and a second call overwrites all slots.
int HumanoidRig::Bind(GameObject& root) {
  found_ = 0;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    GameObject* bone = FindDeep(root, kNames[i]);
    bones_[i] = bone;
    restPosition_[i] = bone ? bone->transform().LocalPosition() : Vec3(0.0f);
    restRotation_[i] = bone ? bone->transform().LocalRotation() : kIdentity;
    if (bone) ++found_;
  }
  return found_;
}

Transform* HumanoidRig::Bone(HumanBone bone) const {
  GameObject* o = bones_[Index(bone)].Get();
  return o ? &o->transform() : nullptr;
}

GameObject* HumanoidRig::Build(Scene& scene, GameObject* parent, float height) {
  // Proportions of a 1.1-unit character, scaled to `height`.
  float k = height / 1.1f;
  auto make = [&](HumanBone bone, GameObject* under, Vec3 local) {
    GameObject* o = scene.CreateObject(std::string(kNames[Index(bone)]), under);
    // Scales the offset between joints, not the object: at height 2.2, k is 2 and the upper arm
    // spans 0.34.
    o->transform().SetLocalPosition(local * k);
    return o;
  };
  // The hip height carries the legs: 0.5 - 0.03 - 0.22 - 0.22 puts the foot joints 0.03 above the
  // parent at default height.
  GameObject* hips = make(HumanBone::Hips, parent, {0.0f, 0.5f, 0.0f});
  GameObject* spine = make(HumanBone::Spine, hips, {0.0f, 0.06f, 0.0f});
  GameObject* chest = make(HumanBone::Chest, spine, {0.0f, 0.14f, 0.0f});
  GameObject* neck = make(HumanBone::Neck, chest, {0.0f, 0.14f, 0.0f});
  make(HumanBone::Head, neck, {0.0f, 0.05f, 0.0f});
  // Mirrors the limbs across x, with the left side at negative x.
  for (float side : {-1.0f, 1.0f}) {
    bool left = side < 0.0f;
    GameObject* upperArm = make(left ? HumanBone::UpperArmL : HumanBone::UpperArmR, chest, {0.15f * side, 0.11f, 0.0f});
    GameObject* lowerArm = make(left ? HumanBone::LowerArmL : HumanBone::LowerArmR, upperArm, {0.0f, -0.17f, 0.0f});
    make(left ? HumanBone::HandL : HumanBone::HandR, lowerArm, {0.0f, -0.15f, 0.0f});
    GameObject* upperLeg = make(left ? HumanBone::UpperLegL : HumanBone::UpperLegR, hips, {0.09f * side, -0.03f, 0.0f});
    GameObject* lowerLeg = make(left ? HumanBone::LowerLegL : HumanBone::LowerLegR, upperLeg, {0.0f, -0.22f, 0.0f});
    make(left ? HumanBone::FootL : HumanBone::FootR, lowerLeg, {0.0f, -0.22f, 0.0f});
  }
  return hips;
}

}  // namespace lf
