#pragma once
// A character around the animator under test: a root object with a built humanoid skeleton
// and an Animator whose setup has the three run states the player uses plus an idle fallback.
#include <functional>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSetup.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace lf::test {

inline std::unique_ptr<AnimatorSetup> MakeRunSetup() {
  auto setup = std::make_unique<AnimatorSetup>();
  setup->name = "Runner";
  setup->states = {
      {"Pistol Run", "Pistol Run", PoseLegs::Run, PoseArms::OneHandedGun, 0.6f},
      {"Rifle Run", "Rifle Run", PoseLegs::Run, PoseArms::Rifle, 0.6f},
      {"MG Run", "MG Run", PoseLegs::Run, PoseArms::MachineGun, 0.7f},
      {"Idle", "", PoseLegs::Stand, PoseArms::Relaxed, 1.0f},
  };
  setup->parameters = {"Celebrate"};
  setup->crossFadeSeconds = 0.15f;
  setup->OnLoaded();
  return setup;
}

// Calls a hook from the animator's IK pass.
class IKHook : public Component {
  LF_COMPONENT(IKHook)
 public:
  std::function<void(int)> onIK;
  void OnAnimatorIK(int layer) override {
    if (onIK) onIK(layer);
  }
};

struct AnimTestScene {
  std::unique_ptr<AnimatorSetup> setup = MakeRunSetup();
  Scene scene;
  GameObject* character = nullptr;
  Animator* animator = nullptr;

  AnimTestScene() {
    character = scene.CreateObject("Player");
    HumanoidRig::Build(scene, character);
    animator = AddAnimator(*character);
  }

  Animator* AddAnimator(GameObject& object) {
    auto a = std::make_unique<Animator>();
    a->setup = AssetRef<AnimatorSetup>(setup.get(), "Runner");
    return static_cast<Animator*>(object.AddComponent(std::move(a)));
  }

  Transform& Bone(HumanBone b) const { return *animator->Rig().Bone(b); }
  Vec3 Local(Vec3 world) const { return character->transform().InverseTransformPoint(world); }
  Vec3 LocalBone(HumanBone b) const { return Local(Bone(b).Position()); }

  void Run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += dt) animator->Step(dt);
  }
};

}  // namespace lf::test
