#pragma once
// Animator: poses a humanoid's bones from bool parameters. The parameters select a state of
// its setup (see AnimatorSetup); a change of state cross-fades over the setup's
// crossFadeSeconds. Parameters are addressed by ids made from their names with
// StringToHash, computed once by the caller.
//
// Each step (LateUpdate, with the scaled frame time, so a time scale of 0 freezes it):
//   1. pick the state and advance the blend;
//   2. write the blended procedural pose into the bone Transforms (local rotations, and the
//      hips' height), and bend gun arms to their hand goals;
//   3. the IK pass: IK weights go back to 0, then OnAnimatorIK(0) runs on every other active
//      component of this object, which may set hand goals and weights;
//   4. two-bone IK moves each hand with a weight above 0 toward its goal.
// A disabled animator does nothing at all, so the bones keep whatever pose they have (a
// ragdoll takes over). Bones are found by name under this object at Awake (HumanoidRig).
//
// Lifecycle: parameters exist from the first access (even before Awake, since other
// components may set them during their own creation); Awake binds the bones; the first step
// shows the chosen state at once, later changes blend.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorSetup.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/math/Types.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

namespace lf {

enum class AvatarIKGoal : int { LeftHand, RightHand };

template <>
struct EnumNames<AvatarIKGoal> {
  static constexpr const char* names[] = {"LeftHand", "RightHand"};
};

class Animator : public Component {
  LF_COMPONENT(Animator)

 public:
  AssetRef<AnimatorSetup> setup;
  float speed = 1.0f;  // multiplies the frame time

  void VisitFields(FieldVisitor& v) override;

  // FNV-1a of the name's bytes: the same name gives the same id in every build and run.
  static constexpr int StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
      hash ^= static_cast<uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }

  // An id the setup does not declare is ignored (and logged once); GetBool says false.
  void SetBool(int id, bool value);
  bool GetBool(int id) const;
  bool HasParameter(int id) const;

  // Hand goals in world space; weights 0..1. Meant for OnAnimatorIK: every step sets the
  // weights back to 0 before its IK pass.
  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;

  // The state the parameters select (its index in the setup), -1 without one.
  int CurrentState() const { return target_; }
  // Blend weight of a state, 0..1; the weights of all states add up to 1.
  float StateWeight(int index) const;
  float StateWeight(std::string_view name) const;

  // One step of `seconds` (see the header comment). LateUpdate calls it with the frame time.
  void Step(float seconds);

  const HumanoidRig& Rig() const { return rig_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Goal {
    Vec3 position{0.0f};
    float weight = 0.0f;
  };

  void EnsureParameters() const;
  int ChooseState() const;
  void AdvanceBlend(float seconds);
  void ApplyPose(const PoseSample& pose);
  void ReachHandGoals(const PoseSample& pose);
  void RunIKPass();
  void SolveHand(AvatarIKGoal goal, Vec3 position, float weight);
  Vec3 BendHint(AvatarIKGoal goal) const;

  mutable std::vector<std::pair<int, bool>> parameters_;
  mutable const AnimatorSetup* parametersSetup_ = nullptr;
  mutable std::vector<int> warnedIds_;
  const AnimatorSetup* blendSetup_ = nullptr;
  std::vector<float> weights_;
  int target_ = -1;
  bool stepped_ = false;
  float phase_ = 0.0f;
  float seconds_ = 0.0f;
  std::array<Goal, 2> ik_{};
  HumanoidRig rig_;
  // Rest measurements in this object's space, for hand goals.
  std::array<Vec3, 2> shoulder_{};
  std::array<float, 2> armLength_{};
  float hipsHeight_ = 0.0f;
};

}  // namespace lf
