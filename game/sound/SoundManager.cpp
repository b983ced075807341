/*
 * Maps game events to one-shot sounds, gives buttons their click and passes the player's volume
 * settings to the audio engine. Awake subscribes and sets the volumes; Start then walks the scene
 * once for buttons. Sounds go out through Play, which skips those left unset.
 */
#include "game/sound/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsChangedEvent.h"

namespace lf {

void SoundManager::VisitFields(FieldVisitor& v) {
  // Each sound may be left empty in the data; its event is then simply quiet.
  Field(v, "enemyDeathSound", enemyDeathSound, kMayBeEmpty);
  Field(v, "bossEntrySound", bossEntrySound, kMayBeEmpty);
  Field(v, "bossExplosionSound", bossExplosionSound, kMayBeEmpty);
  Field(v, "bossFanfare", bossFanfare, kMayBeEmpty);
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

void SoundManager::Awake() {
  Own(EventManager::AddListener<EnemyKilledEvent, &SoundManager::OnEnemyKilled>(this));
  Own(EventManager::AddListener<BossSpawnEvent, &SoundManager::OnBossSpawn>(this));
  Own(EventManager::AddListener<BossDeathEvent, &SoundManager::OnBossDeath>(this));
  Own(EventManager::AddListener<MoneyCollectEvent, &SoundManager::OnMoneyCollect>(this));
  Own(EventManager::AddListener<ArmorCollectEvent, &SoundManager::OnArmorCollect>(this));
  Own(EventManager::AddListener<MagnetActivationEvent, &SoundManager::OnMagnetActivation>(this));
  Own(EventManager::AddListener<BoosterSpeedCollectEvent, &SoundManager::OnSpeedBooster>(this));
  Own(EventManager::AddListener<BoosterWeaponCollectEvent, &SoundManager::OnWeaponBooster>(this));
  Own(EventManager::AddListener<BoosterMoneyCollectEvent, &SoundManager::OnMoneyBooster>(this));
  Own(EventManager::AddListener<SlowDownEvent, &SoundManager::OnSlowDown>(this));
  Own(EventManager::AddListener<PlayerCheckpointCrossEvent, &SoundManager::OnCheckpointCross>(this));
  Own(EventManager::AddListener<PlayerTakeDamageEvent, &SoundManager::OnPlayerTakeDamage>(this));
  Own(EventManager::AddListener<GameOverEvent, &SoundManager::OnGameOver>(this));
  Own(EventManager::AddListener<SettingsChangedEvent, &SoundManager::OnSettingsChanged>(this));
  // Sets the volumes now, as the settings event only tells of later changes.
  ApplyVolumes();
}

void SoundManager::Start() {
  // With no click sound there is nothing to attach, so the walk over the scene is spared.
  if (!clickSound) return;
  // The walk happens once, so a button added to the scene later gets no click from here.
  for (size_t i = 0; i < scene().RootCount(); ++i) ListenToButtons(*scene().Root(i));
}

// Goes depth first through the object and its children, and on below a button too, so nested
// buttons are found.
void SoundManager::ListenToButtons(GameObject& object) {
  if (auto* button = object.GetComponent<Button>()) {
    // The callback keeps a pointer to this component and reads clickSound at the moment of the
    // click, not when it is attached. Own takes the subscription, as it does for those made in
    // Awake.
    Own(button->onClick.AddListener([this] { Play(clickSound); }));
    ++_clickingButtons;
  }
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
void SoundManager::OnSlowDown(SlowDownEvent& e) {
  if (e.Toggle) Play(waterSound);
}

// The explosion and the fanfare voices are all started in the same call, with no wait between
// them; an empty fanfare leaves the explosion alone.
void SoundManager::OnBossDeath(GameEvent&) {
  Play(bossExplosionSound);
  for (const AssetRef<SoundRecipe>& voice : bossFanfare) Play(voice);
}

// The event's contents are not read, so PlayerSettings must already hold the new values when it is
// broadcast.
void SoundManager::OnSettingsChanged(GameEvent&) { ApplyVolumes(); }

// Sets both groups each time, whichever setting changed. The music volume is set here too,
// although MusicManager picks the tracks.
void SoundManager::ApplyVolumes() {
  Audio::SetVolume(Audio::Group::Music, PlayerSettings::MusicVolume());
  Audio::SetVolume(Audio::Group::Effects, PlayerSettings::EffectsVolume());
}

void SoundManager::Play(const AssetRef<SoundRecipe>& sound) {
  // The test comes before the dereference, so callers can pass an unset sound without checking it.
  if (sound) Audio::Play(*sound);
}

}  // namespace lf
