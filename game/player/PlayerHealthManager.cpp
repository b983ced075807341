/*
 * Keeps the player's health and its upper limit, and announces the game over when damage uses the
 * health up. Changes of health go through SetHealth, which brings the run's shared value, the
 * label and the armor pieces along, so none of them lags behind the field. The limit takes a
 * separate path: BroadcastMaxArmorChangeEvent publishes it at Start and after each armor upgrade.
 */
#include "game/player/PlayerHealthManager.h"

#include "engine/log/Log.h"
#include "engine/math/Saturating.h"
#include "engine/scene/GameObject.h"
#include "engine/store/Store.h"
#include "game/combat/HealthIndicatorController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "game/player/PlayerArmorManager.h"

namespace lf {
namespace {

// The store is a file a player can edit; a value below 1 would start the run dead (or with no
// room for health at all), so it is read as 1.
int ReadAtLeastOne(const char* key) {
  // A key that was never stored reads as 1 and so passes without the warning.
  int value = Store::GetInt(key, 1);
  if (value >= 1) return value;
  Log::Warning("PlayerHealthManager: stored \"%s\" is %d, below 1; using 1", key, value);
  return 1;
}

}  // namespace

void PlayerHealthManager::VisitFields(FieldVisitor& v) {
  Field(v, "healthIndicator", healthIndicator);
  Field(v, "armorManager", armorManager);
}

void PlayerHealthManager::Awake() {
  Own(EventManager::AddListener<PlayerTakeDamageEvent, &PlayerHealthManager::OnPlayerTakeDamage>(this));
  Own(EventManager::AddListener<MagnetActivationEvent, &PlayerHealthManager::OnMagnetActivation>(this));
  Own(EventManager::AddListener<ArmorCollectEvent, &PlayerHealthManager::OnArmorCollect>(this));
  Own(EventManager::AddListener<PlayerArmorUpgradeEvent, &PlayerHealthManager::OnPlayerArmorUpgrade>(this));
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &PlayerHealthManager::OnCheckPointCross>(this));
  SetHealth(ReadAtLeastOne(SaveKeys::CurrentHealth));
  threshold = ReadAtLeastOne(SaveKeys::MaxHealth);
}

void PlayerHealthManager::Start() {
  if (HealthIndicatorController* label = healthIndicator.Get()) label->UpdateHealth(health);
  BroadcastMaxArmorChangeEvent();
}

void PlayerHealthManager::BroadcastMaxArmorChangeEvent() {
  auto& evt = GameEventsHandler::Get().PlayerMaxArmorChangeEvent;
  evt.MaxArmor = threshold;
  // Written before the broadcast, so a listener finds the same limit here as in the event.
  VarSaver::Run().maxHealth = threshold;
  EventManager::Broadcast(evt);
}

void PlayerHealthManager::OnPlayerTakeDamage(PlayerTakeDamageEvent& obj) {
  // Once a fatal hit has been handled, later damage changes nothing and sends no further
  // GameOverEvent from here.
  if (!_isActive) return;
  SetHealth(SubtractSaturated(health, obj.Damage));
  // Damage larger than the health left ends the run just as an exact hit does.
  if (health > 0) return;
  if (HealthIndicatorController* label = healthIndicator.Get()) label->gameObject().SetActive(false);
  EventManager::Broadcast(GameEventsHandler::Get().GameOverEvent);
  _isActive = false;
}

void PlayerHealthManager::OnArmorCollect(ArmorCollectEvent&) {
  // With a limit of 3, health 2 grows to 3; the next armor finds no room and is announced as
  // collected money instead.
  if (health < threshold)
    SetHealth(health + 1);
  else
    EventManager::Broadcast(GameEventsHandler::Get().MoneyCollectEvent);
}

// Health 4 falls straight to 1, and SetHealth passes that on to the armor manager, which leaves no
// piece showing.
void PlayerHealthManager::OnMagnetActivation(MagnetActivationEvent&) { SetHealth(1); }

void PlayerHealthManager::OnPlayerArmorUpgrade(PlayerArmorUpgradeEvent& obj) {
  // Level 0 gives a limit of 1 and level 3 a limit of 4. Health is then filled up to the new
  // limit, whatever it was before.
  threshold = AddSaturated(obj.Level, 1);
  SetHealth(threshold);
  BroadcastMaxArmorChangeEvent();
}

// The maximum is the money manager's to write at the same checkpoint.
void PlayerHealthManager::OnCheckPointCross(PlayerCheckpointCrossEvent&) { Store::SetInt(SaveKeys::CurrentHealth, health); }

void PlayerHealthManager::SetHealth(int value) {
  // No limit is applied here: OnArmorCollect compares with threshold before it calls, and a fatal
  // hit passes its result on as it is.
  health = value;
  VarSaver::Run().health = value;
  if (HealthIndicatorController* label = healthIndicator.Get()) label->UpdateHealth(value);
  if (PlayerArmorManager* armor = armorManager.Get()) armor->HealthUpdate(value);
}

}  // namespace lf
