#pragma once
// SoundManager: the game's answer in sound to what happens on the bus: an enemy's death, the
// boss's entry, and its explosion with a fanfare (its voices start together), each pickup and booster, water, the checkpoint, the player's hurt
// and game over; and a click on every button of the scene. It also hands the stored volumes to
// the audio device, again whenever the settings change. Each sound may be left empty.
//
//   Awake      subscribes and applies the stored volumes.
//   Start      adds a click listener to every button in the scene (inactive ones too, so
//              panels shown later click as well); buttons instantiated later stay quiet.
#include <utility>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lf {

class Button;
class GameEvent;
class BoosterEvent;
class SlowDownEvent;

class SoundManager : public Component {
  LF_COMPONENT(SoundManager)
 public:
  AssetRef<SoundRecipe> enemyDeathSound;
  AssetRef<SoundRecipe> bossEntrySound;
  AssetRef<SoundRecipe> bossExplosionSound;
  std::vector<AssetRef<SoundRecipe>> bossFanfare;
  AssetRef<SoundRecipe> coinSound;
  AssetRef<SoundRecipe> armorSound;
  AssetRef<SoundRecipe> magnetSound;
  AssetRef<SoundRecipe> speedBoosterSound;
  AssetRef<SoundRecipe> weaponBoosterSound;
  AssetRef<SoundRecipe> moneyBoosterSound;
  AssetRef<SoundRecipe> waterSound;
  AssetRef<SoundRecipe> checkpointSound;
  AssetRef<SoundRecipe> playerHurtSound;
  AssetRef<SoundRecipe> gameOverSound;
  AssetRef<SoundRecipe> clickSound;

  void VisitFields(FieldVisitor& v) override;

  void Awake() override;
  void Start() override;

  void OnEnemyKilled(GameEvent&) { Play(enemyDeathSound); }
  void OnBossSpawn(GameEvent&) { Play(bossEntrySound); }
  void OnBossDeath(GameEvent&);
  void OnMoneyCollect(GameEvent&) { Play(coinSound); }
  void OnArmorCollect(GameEvent&) { Play(armorSound); }
  void OnMagnetActivation(GameEvent&) { Play(magnetSound); }
  void OnSpeedBooster(BoosterEvent& e);
  void OnWeaponBooster(BoosterEvent& e);
  void OnMoneyBooster(BoosterEvent& e);
  void OnSlowDown(SlowDownEvent& e);
  void OnCheckpointCross(GameEvent&) { Play(checkpointSound); }
  void OnPlayerTakeDamage(GameEvent&) { Play(playerHurtSound); }
  void OnGameOver(GameEvent&) { Play(gameOverSound); }
  void OnSettingsChanged(GameEvent&);

  size_t ClickingButtons() const { return _clickingButtons; }

 private:
  static void Play(const AssetRef<SoundRecipe>& sound);
  // The player's stored volumes (PlayerSettings) to the audio device.
  static void ApplyVolumes();
  void ListenToButtons(GameObject& object);

  size_t _clickingButtons = 0;
};

}  // namespace lf
