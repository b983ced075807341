/*
 * Each handler reads nothing from its event and acts only on the references held in the fields. A
 * reference that yields null is skipped, so a missing effect, animator or body does not stop the
 * rest. Nothing here undoes the game over.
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
  _subscriptions.Add<MoneyCollectEvent, &PlayerEffectController::OnMoneyCollect>(this);
  _subscriptions.Add<ArmorCollectEvent, &PlayerEffectController::OnArmorCollect>(this);
  // The three booster types share one handler through BoosterEvent, so which booster it was makes
  // no difference to the effect.
  _subscriptions.Add<BoosterMoneyCollectEvent, &PlayerEffectController::OnBoosterCollect>(this);
  _subscriptions.Add<BoosterWeaponCollectEvent, &PlayerEffectController::OnBoosterCollect>(this);
  _subscriptions.Add<BoosterSpeedCollectEvent, &PlayerEffectController::OnBoosterCollect>(this);
  _subscriptions.Add<GameOverEvent, &PlayerEffectController::OnGameOver>(this);
}

void PlayerEffectController::OnDestroy() { _subscriptions.RemoveAll(); }

void PlayerEffectController::OnMoneyCollect(MoneyCollectEvent&) { Play(moneyCollectEffect); }

void PlayerEffectController::OnArmorCollect(ArmorCollectEvent&) { Play(armorCollectEffect); }

// A booster's end is acknowledged like its pickup.
void PlayerEffectController::OnBoosterCollect(BoosterEvent&) { Play(boosterCollectEffect); }

void PlayerEffectController::OnGameOver(GameOverEvent&) {
  // Both animators stop, whichever model is in view, before the bodies are released, so animation
  // does not compete with physics.
  Disable(maleAnimator);
  Disable(femAnimator);
  for (const Ref<Rigidbody>& body : rigidbodies) {
    if (Rigidbody* b = body.Get()) {
      b->useGravity = true;
      b->isKinematic = false;
    }
  }
}

}  // namespace lf
