/*
 * Answers game events on the character: the collect events play a particle effect, and game over
 * hands the body to physics. The handlers share no state of their own, and a reference that yields
 * nothing is skipped without stopping the rest.
 */
#include "game/player/PlayerEffectController.h"

#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {
namespace {

void Play(const Ref<ParticleEffect>& effect) {
  if (ParticleEffect* e = effect.Get()) e->Play();
}

void Disable(const Ref<Animator>& animator) {
  if (Animator* a = animator.Get()) a->SetEnabled(false);
}

}  // namespace

void PlayerEffectController::Awake() {
  Own(EventManager::AddListener<MoneyCollectEvent, &PlayerEffectController::OnMoneyCollect>(this));
  Own(EventManager::AddListener<ArmorCollectEvent, &PlayerEffectController::OnArmorCollect>(this));
  // The booster events differ in type but share one handler, which takes them as BoosterEvent and
  // plays the same effect for each.
  Own(EventManager::AddListener<BoosterMoneyCollectEvent, &PlayerEffectController::OnBoosterCollect>(this));
  Own(EventManager::AddListener<BoosterWeaponCollectEvent, &PlayerEffectController::OnBoosterCollect>(this));
  Own(EventManager::AddListener<BoosterSpeedCollectEvent, &PlayerEffectController::OnBoosterCollect>(this));
  Own(EventManager::AddListener<GameOverEvent, &PlayerEffectController::OnGameOver>(this));
}

void PlayerEffectController::OnMoneyCollect(MoneyCollectEvent&) { Play(moneyCollectEffect); }

void PlayerEffectController::OnArmorCollect(ArmorCollectEvent&) { Play(armorCollectEffect); }

// A booster's end is acknowledged like its pickup.
void PlayerEffectController::OnBoosterCollect(BoosterEvent&) { Play(boosterCollectEffect); }

void PlayerEffectController::OnGameOver(GameOverEvent&) {
  // An animator left enabled would go on posing the bones that the bodies are now meant to move.
  Disable(maleAnimator);
  Disable(femAnimator);
  for (const Ref<Rigidbody>& body : rigidbodies) {
    if (Rigidbody* b = body.Get()) {
      b->useGravity = true;
      // Gravity does not move a kinematic body, so both settings must change before it can fall.
      b->isKinematic = false;
    }
  }
}

}  // namespace lf
