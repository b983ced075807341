/*
 * Turns game events and button clicks into sound effects. Awake ties each event to a handler, and
 * the handlers pass their sound to Play, which skips empty ones. Start walks the scene's object
 * tree and hooks the buttons, keeping each listener's id in _clickListeners so that OnDestroy can
 * take it back. Volumes follow a separate path, from PlayerSettings through ApplyVolumes to the
 * two audio groups.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsChangedEvent.h"

namespace lf {

void SoundManager::VisitFields(FieldVisitor& v) {
  Field(v, "enemyDeathSound", enemyDeathSound, kMayBeEmpty);
  Field(v, "bossEntrySound", bossEntrySound, kMayBeEmpty);
  Field(v, "bossExplosionSound", bossExplosionSound, kMayBeEmpty);
  Field(v, "coinSound", coinSound, kMayBeEmpty);
  Field(v, "armorSound", armorSound, kMayBeEmpty);
  Field(v, "magnetSound", magnetSound, kMayBeEmpty);
  Field(v, "speedBoosterSound", speedBoosterSound, kMayBeEmpty);
  Field(v, "weaponBoosterSound", weaponBoosterSound, kMayBeEmpty);
  Field(v, "moneyBoosterSound", moneyBoosterSound, kMayBeEmpty);
  Field(v, "waterSound", waterSound, kMayBeEmpty);
  Field(v, "checkpointSound", checkpointSound, kMayBeEmpty);
  Field(v, "playerHurtSound", playerHurtSound, kMayBeEmpty);
  Field(v, "gameOverSound", gameOverSound, kMayBeEmpty);
  Field(v, "clickSound", clickSound, kMayBeEmpty);
}

// The volumes are set here as well as in OnSettingsChanged, because the stored values must count
// before the player changes any setting.
void SoundManager::Awake() {
  _subscriptions.Add<EnemyKilledEvent, &SoundManager::OnEnemyKilled>(this);
  _subscriptions.Add<BossSpawnEvent, &SoundManager::OnBossSpawn>(this);
  _subscriptions.Add<BossDeathEvent, &SoundManager::OnBossDeath>(this);
  _subscriptions.Add<MoneyCollectEvent, &SoundManager::OnMoneyCollect>(this);
  _subscriptions.Add<ArmorCollectEvent, &SoundManager::OnArmorCollect>(this);
  _subscriptions.Add<MagnetActivationEvent, &SoundManager::OnMagnetActivation>(this);
  _subscriptions.Add<BoosterSpeedCollectEvent, &SoundManager::OnSpeedBooster>(this);
  _subscriptions.Add<BoosterWeaponCollectEvent, &SoundManager::OnWeaponBooster>(this);
  _subscriptions.Add<BoosterMoneyCollectEvent, &SoundManager::OnMoneyBooster>(this);
  _subscriptions.Add<SlowDownEvent, &SoundManager::OnSlowDown>(this);
  _subscriptions.Add<PlayerCheckpointCrossEvent, &SoundManager::OnCheckpointCross>(this);
  _subscriptions.Add<PlayerTakeDamageEvent, &SoundManager::OnPlayerTakeDamage>(this);
  _subscriptions.Add<GameOverEvent, &SoundManager::OnGameOver>(this);
  _subscriptions.Add<SettingsChangedEvent, &SoundManager::OnSettingsChanged>(this);
  ApplyVolumes();
}

// Without a click sound no listeners are added, so ClickingButtons stays 0. A clickSound assigned
// after this point stays unheard, as the walk is not repeated.
void SoundManager::Start() {
  if (!clickSound) return;
  for (size_t i = 0; i < scene().RootCount(); ++i) ListenToButtons(*scene().Root(i));
}

void SoundManager::OnDestroy() {
  _subscriptions.RemoveAll();
  // The click listeners capture this, so a button that outlives the manager must not keep one.
  // Buttons destroyed earlier leave an empty Ref and are skipped.
  for (auto& [button, id] : _clickListeners)
    if (Button* b = button.Get()) b->onClick.RemoveListener(id);
  _clickListeners.clear();
}

// Goes depth first and visits the children even when the object itself has a button, so nested
// buttons are hooked too. The listener reads clickSound at the click, not at the time it is added.
void SoundManager::ListenToButtons(GameObject& object) {
  if (auto* button = object.GetComponent<Button>())
    _clickListeners.emplace_back(button, button->onClick.AddListener([this] { Play(clickSound); }));
  for (size_t i = 0; i < object.ChildCount(); ++i) ListenToButtons(*object.Child(i));
}

// Boosters and water sound as they begin; their end is quiet.
void SoundManager::OnSpeedBooster(BoosterEvent& e) {
  if (e.Toggle) Play(speedBoosterSound);
}
void SoundManager::OnWeaponBooster(BoosterEvent& e) {
  if (e.Toggle) Play(weaponBoosterSound);
}
void SoundManager::OnMoneyBooster(BoosterEvent& e) {
  if (e.Toggle) Play(moneyBoosterSound);
}
// The same event reports entering and leaving the water; Toggle is true on entering.
void SoundManager::OnSlowDown(SlowDownEvent& e) {
  if (e.Toggle) Play(waterSound);
}

void SoundManager::OnSettingsChanged(GameEvent&) { ApplyVolumes(); }

void SoundManager::ApplyVolumes() {
  Audio::SetVolume(Audio::Group::Music, PlayerSettings::MusicVolume());
  Audio::SetVolume(Audio::Group::Effects, PlayerSettings::EffectsVolume());
}

// The one place that tests for an empty sound, which lets the handlers pass their field unchecked.
void SoundManager::Play(const AssetRef<SoundRecipe>& sound) {
  if (sound) Audio::Play(*sound);
}

}  // namespace lf
