#pragma once
// PlayerEffectController: acknowledges pickups with particle effects on the character (money,
// armor, and boosters both when picked up and when they run out), and at game over turns the
// character into a ragdoll: both animators stop and physics takes over the bodies for the
// rest of the scene's life. A second game over repeats the same settings and changes nothing.
//
//   Awake      subscribes to the six events.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class MoneyCollectEvent;
class ArmorCollectEvent;
class BoosterEvent;
class GameOverEvent;

class PlayerEffectController : public Component {
  LF_COMPONENT(PlayerEffectController)
 public:
  Ref<ParticleEffect> moneyCollectEffect;
  Ref<ParticleEffect> armorCollectEffect;
  Ref<ParticleEffect> boosterCollectEffect;
  // Kinematic and without gravity until the game over.
  std::vector<Ref<Rigidbody>> rigidbodies;
  Ref<Animator> maleAnimator;
  Ref<Animator> femAnimator;

  void VisitFields(FieldVisitor& v) override {
    Field(v, "moneyCollectEffect", moneyCollectEffect);
    Field(v, "armorCollectEffect", armorCollectEffect);
    Field(v, "boosterCollectEffect", boosterCollectEffect);
    Field(v, "rigidbodies", rigidbodies);
    Field(v, "maleAnimator", maleAnimator);
    Field(v, "femAnimator", femAnimator);
  }

  void Awake() override;

  void OnMoneyCollect(MoneyCollectEvent& obj);
  void OnArmorCollect(ArmorCollectEvent& obj);
  void OnBoosterCollect(BoosterEvent& obj);
  void OnGameOver(GameOverEvent& obj);
};

}  // namespace lf
