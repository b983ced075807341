#pragma once
// A stage for the death effects: a wide ground slab, boss bodies with mounted parts, a
// humanoid with an animator (the gunner, the ragdoll), and a look at velocities after the
// physics step that applies the effect's impulses.
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSetup.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "tests/game/combat/CombatFixture.h"

namespace lf::test {

inline constexpr int kGround = 5;
inline constexpr int kDebris = 7;

class DeathEffectFixture : public CombatFixture {
 protected:
  DeathEffectFixture() {
    setup.name = "Gunner";
    setup.states = {{"Stand", "", PoseLegs::Stand, PoseArms::Relaxed, 1.0f}};
    setup.OnLoaded();
  }

  // A slab 200 wide and long whose top is at `top`.
  GameObject* Ground(float top = 0.0f, int layer = kGround, bool trigger = false) {
    GameObject* o = engine.scene().CreateObject("Ground");
    o->SetLayer(layer);
    o->transform().SetPosition(Vec3(0, top - 0.5f, 0));
    AddBox(o, Vec3(200, 1, 200), Vec3(0.0f), trigger);
    return o;
  }

  // A mounted (kinematic) part with a 1-unit box, a child of `parent` at `local`.
  Rigidbody* Part(const std::string& name, GameObject* parent, Vec3 local) {
    GameObject* o = engine.scene().CreateObject(name, parent);
    o->SetLayer(kDebris);
    o->transform().SetLocalPosition(local);
    AddBox(o, Vec3(1.0f));
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return body;
  }

  // A humanoid with an animator in its stand pose; its bones have no bodies of their own.
  Animator* Humanoid(const std::string& name, GameObject* parent, Vec3 local) {
    GameObject* o = engine.scene().CreateObject(name, parent);
    o->transform().SetLocalPosition(local);
    HumanoidRig::Build(engine.scene(), o);
    auto a = std::make_unique<Animator>();
    a->setup = AssetRef<AnimatorSetup>(&setup, "Gunner");
    return static_cast<Animator*>(o->AddComponent(std::move(a)));
  }

  // The main camera where the game keeps it: behind and above the player, looking down the road.
  Camera* MainCamera() {
    GameObject* o = engine.scene().CreateObject("Main Camera");
    o->transform().SetPosition(Vec3(0, 6, -8));
    o->transform().SetRotation(glm::angleAxis(glm::radians(25.0f), Vec3(1, 0, 0)));
    return o->AddComponent<Camera>();
  }

  // The velocity of a free body of mass 1 after one step: the impulse, give or take gravity's
  // share of a step (about 1).
  static Vec3 ImpulseOf(const Rigidbody& body) { return body.Velocity(); }

  size_t Roots() { return engine.scene().RootCount(); }

  AnimatorSetup setup;
};

}  // namespace lf::test
