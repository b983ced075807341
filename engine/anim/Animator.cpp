/*
 * Poses a humanoid rig once a frame from a weighted mix of procedural states. Bool parameters pick
 * the target state, the weights fade toward it, and the sampled poses are mixed, written onto the
 * bones over their rest pose, and finished by two-bone IK that pulls the hands to the pose's
 * goals. After that the object's other components get their OnAnimatorIK call and may pull the
 * hands elsewhere. Awake has to come first, since it binds the rig and measures the arms. The
 * setup may be swapped later: parameters and blend each remember which one they were built for.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TwoBoneIK.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace lf {
namespace {

int HandIndex(AvatarIKGoal goal) { return goal == AvatarIKGoal::LeftHand ? 0 : 1; }

// NaN and both infinities become 0, so a bad weight switches the reach off; std::clamp alone would
// let NaN through.
float ClampWeight(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

struct ArmBones {
  HumanBone upper, lower, hand;
};

ArmBones Arm(int hand) {
  return hand == 0 ? ArmBones{HumanBone::UpperArmL, HumanBone::LowerArmL, HumanBone::HandL}
                   : ArmBones{HumanBone::UpperArmR, HumanBone::LowerArmR, HumanBone::HandR};
}

}  // namespace

void Animator::VisitFields(FieldVisitor& v) {
  Field(v, "setup", setup);
  Field(v, "speed", speed);
}

// ---- parameters ------------------------------------------------------------------------

void Animator::EnsureParameters() const {
  // Rebuilt when the setup changes (code may assign it after adding the component); values of
  // parameters that both setups declare carry over.
  if (parametersSetup_ == setup.Get()) return;
  // Only the pointer is compared, so names added later to the same setup are not picked up. With
  // the setup cleared, the old values are dropped here and do not come back with the next one.
  parametersSetup_ = setup.Get();
  std::vector<std::pair<int, bool>> previous;
  previous.swap(parameters_);
  if (!setup) return;
  auto declare = [&](const std::string& name) {
    if (name.empty()) return;
    // Parameters are known by hash alone: a name used by several states gets one slot, and a new
    // one starts false unless the previous setup held a value for it.
    int id = StringToHash(name);
    for (auto& [known, value] : parameters_)
      if (known == id) return;
    bool value = false;
    for (auto& [old, oldValue] : previous)
      if (old == id) value = oldValue;
    parameters_.push_back({id, value});
  };
  for (const AnimatorState& s : setup->states) declare(s.parameter);
  for (const std::string& p : setup->parameters) declare(p);
}

void Animator::SetBool(int id, bool value) {
  EnsureParameters();
  for (auto& [known, current] : parameters_)
    if (known == id) {
      current = value;
      return;
    }
  // An unknown id is ignored and warned about once per animator, so a caller that sets it every
  // frame does not flood the log.
  if (std::find(warnedIds_.begin(), warnedIds_.end(), id) != warnedIds_.end()) return;
  warnedIds_.push_back(id);
  Log::Warning("Animator: '%s': no bool parameter with id %d", gameObject().Path().c_str(), id);
}

bool Animator::GetBool(int id) const {
  EnsureParameters();
  for (auto& [known, value] : parameters_)
    if (known == id) return value;
  return false;
}

bool Animator::HasParameter(int id) const {
  EnsureParameters();
  return std::any_of(parameters_.begin(), parameters_.end(), [id](auto& p) { return p.first == id; });
}

// ---- IK goals --------------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) { ik_[HandIndex(goal)].position = position; }

// Lasts only until the next IK pass, which zeroes both weights before it calls the hooks. Set it
// from OnAnimatorIK, every frame the hand should reach; the position, by contrast, is kept.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik_[HandIndex(goal)].weight = ClampWeight(weight); }

Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const { return ik_[HandIndex(goal)].position; }

float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[HandIndex(goal)].weight; }

// ---- states ----------------------------------------------------------------------------

float Animator::StateWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

float Animator::StateWeight(std::string_view name) const {
  if (!setup) return 0.0f;
  for (size_t i = 0; i < setup->states.size(); ++i)
    if (setup->states[i].name == name) return StateWeight(static_cast<int>(i));
  return 0.0f;
}

// List order is priority: the first state whose parameter is true wins, even if later ones are
// true too. Failing that, the first state without a parameter is the fallback, and -1 means there
// is neither.
int Animator::ChooseState() const {
  if (!setup) return -1;
  const std::vector<AnimatorState>& states = setup->states;
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].parameter.empty() && GetBool(StringToHash(states[i].parameter))) return static_cast<int>(i);
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].parameter.empty()) return static_cast<int>(i);
  return -1;
}

// Needs a non-null setup, which Step checks. The first step snaps straight to the target, as does
// a fade time of zero or less.
void Animator::AdvanceBlend(float seconds) {
  if (blendSetup_ != setup.Get()) {
    // A new setup starts afresh: its states are not the old ones.
    blendSetup_ = setup.Get();
    weights_.assign(setup->states.size(), 0.0f);
    target_ = -1;
    stepped_ = false;
  }
  int chosen = ChooseState();
  // With no state chosen the old target stays, and a fade toward it runs on.
  if (chosen >= 0) target_ = chosen;
  if (target_ < 0) return;  // nothing selected and nothing to fall back on: keep the pose
  auto t = static_cast<size_t>(target_);
  float fade = setup->crossFadeSeconds;
  if (!stepped_ || fade <= 0.0f) {
    std::fill(weights_.begin(), weights_.end(), 0.0f);
    weights_[t] = 1.0f;
    return;
  }
  // The target gains at a steady rate; the others share what is left in their old ratio, so
  // a change in the middle of a blend fades smoothly from the mix on screen.
  float before = weights_[t];
  // With a fade of 0.2 s, a 0.05 s step adds 0.25. If A and B stand at 0.75 and 0.25 when C is
  // chosen, C gets 0.25 and the others shrink by 0.75 to 0.5625 and 0.1875, so the sum stays 1.
  float after = before + seconds / fade;
  if (after > 1.0f - 1e-5f) after = 1.0f;  // rounding must not leave a ghost of the old state
  float othersBefore = 1.0f - before, othersAfter = 1.0f - after;
  // Once the target holds the full weight there is nothing left to share, and the guard avoids
  // dividing by zero.
  for (size_t i = 0; i < weights_.size(); ++i)
    if (i != t) weights_[i] = othersBefore > 1e-6f ? weights_[i] * othersAfter / othersBefore : 0.0f;
  weights_[t] = after;
}

// ---- posing ----------------------------------------------------------------------------

void Animator::Awake() {
  EnsureParameters();
  rig_.Bind(gameObject());
  const Transform& root = transform();
  for (int h = 0; h < 2; ++h) {
    ArmBones arm = Arm(h);
    Transform *upper = rig_.Bone(arm.upper), *lower = rig_.Bone(arm.lower), *hand = rig_.Bone(arm.hand);
    if (!upper || !lower || !hand) continue;
    // Measured in the root's space from the pose the rig has at Awake, so shoulder and arm length
    // do not depend on where the character stands. An arm with a bone missing is left unmeasured.
    Vec3 a = root.InverseTransformPoint(upper->Position());
    Vec3 b = root.InverseTransformPoint(lower->Position());
    Vec3 c = root.InverseTransformPoint(hand->Position());
    shoulder_[h] = a;
    armLength_[h] = glm::length(b - a) + glm::length(c - b);
  }
  if (Transform* hips = rig_.Bone(HumanBone::Hips)) hipsHeight_ = root.InverseTransformPoint(hips->Position()).y;
}

void Animator::LateUpdate() { Step(Time::DeltaTime() * speed); }

void Animator::Step(float seconds) {
  // A negative speed therefore holds the pose and does not play it backwards.
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  EnsureParameters();
  if (setup && !setup->states.empty()) {
    AdvanceBlend(seconds);
    const std::vector<AnimatorState>& states = setup->states;
    if (target_ >= 0 && rig_.Bound()) {
      // One stride clock for all states, so blending two runs never makes the legs stutter.
      float rate = 0.0f;
      // Cycles per second, weighted by state: two states at 0.5 each with cycles of 0.5 s and 1 s
      // give 1 + 0.5 = 1.5, so a 0.02 s step moves the phase by 0.03.
      for (size_t i = 0; i < states.size(); ++i) rate += weights_[i] / states[i].cycleSeconds;
      phase_ = std::fmod(phase_ + seconds * rate, 1.0f);
      seconds_ = std::fmod(seconds_ + seconds, 3600.0f);
      PoseSample pose;
      for (size_t i = 0; i < states.size(); ++i)
        if (weights_[i] > 0.0f) pose.Accumulate(SamplePose(states[i].legs, states[i].arms, phase_, seconds_), weights_[i]);
      pose.FinishGoals();
      ApplyPose(pose);
      ReachHandGoals(pose);
    }
  }
  stepped_ = true;
  // Runs even without a setup or a bound rig, so the hooks are still called then.
  RunIKPass();
}

void Animator::ApplyPose(const PoseSample& pose) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    auto bone = static_cast<HumanBone>(i);
    Transform* t = rig_.Bone(bone);
    if (!t) continue;
    // Set from the rest rotation, not from the current one, so last frame's pose and IK do not
    // pile up.
    t->SetLocalRotation(rig_.RestRotation(bone) * EulerToQuat(pose.euler[i]));
  }
  if (Transform* hips = rig_.Bone(HumanBone::Hips))
    hips->SetLocalPosition(rig_.RestPosition(HumanBone::Hips) + pose.hipsOffset * hipsHeight_);
}

// Must follow ApplyPose, because the IK bends the arm from the pose just written.
void Animator::ReachHandGoals(const PoseSample& pose) {
  for (int h = 0; h < 2; ++h) {
    if (pose.goalWeight[h] <= 0.0f || armLength_[h] <= 0.0f) continue;
    // Goals are in arm lengths from the shoulder, x toward the middle of the body.
    float inward = h == 0 ? 1.0f : -1.0f;
    Vec3 g = pose.goal[h];
    // For an arm length of 0.5, a goal x of 0.2 moves the left hand's target by +0.1 and the
    // right's by -0.1. The shoulder was measured at Awake, so the hips offset is added for the
    // target to move along with the body.
    Vec3 local = shoulder_[h] + Vec3(g.x * inward, g.y, g.z) * armLength_[h] + pose.hipsOffset * hipsHeight_;
    AvatarIKGoal goal = h == 0 ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand;
    SolveHand(goal, transform().TransformPoint(local), std::min(pose.goalWeight[h], 1.0f));
    // A gun modelled along +z under the hand points where the character looks.
    float aim = std::min(pose.aimWeight[h], 1.0f);
    if (aim > 0.0f)
      if (Transform* hand = rig_.Bone(Arm(h).hand))
        hand->SetRotation(glm::normalize(glm::slerp(hand->Rotation(), transform().Rotation(), aim)));
  }
}

void Animator::RunIKPass() {
  // Cleared first so that a hand is released as soon as no hook asks for it. The goals are solved
  // after all hooks have run, so when two set the same hand, the later component wins.
  for (Goal& g : ik_) g.weight = 0.0f;
  GameObject& object = gameObject();
  // By index: a hook may add components.
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.ComponentAt(i);
    if (c != this && c->IsActiveAndEnabled()) c->OnAnimatorIK(0);
  }
  if (!rig_.Bound()) return;
  for (int h = 0; h < 2; ++h)
    if (ik_[h].weight > 0.0f)
      SolveHand(h == 0 ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand, ik_[h].position, ik_[h].weight);
}

Vec3 Animator::BendHint(AvatarIKGoal goal) const {
  // Elbows drop, point a little outward and back.
  float out = goal == AvatarIKGoal::LeftHand ? -1.0f : 1.0f;
  return transform().TransformDirection(Vec3(0.6f * out, -1.0f, -0.4f));
}

// Does nothing if any of the arm's three bones is missing from the rig. The position is in world
// space.
void Animator::SolveHand(AvatarIKGoal goal, Vec3 position, float weight) {
  ArmBones arm = Arm(HandIndex(goal));
  Transform *upper = rig_.Bone(arm.upper), *lower = rig_.Bone(arm.lower), *hand = rig_.Bone(arm.hand);
  if (!upper || !lower || !hand) return;
  SolveTwoBoneIK(*upper, *lower, *hand, position, BendHint(goal), weight);
}

}  // namespace lf
