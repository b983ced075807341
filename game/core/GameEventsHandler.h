#pragma once
// GameEventsHandler: holds the one shared instance of every event class, each field named like
// its class. Broadcasters fill the fields they own and broadcast that instance:
//
//   auto& e = GameEventsHandler::Get().PlayerCheckpointCrossEvent;
//   e.Section = section;
//   EventManager::Broadcast(e);
//
// All instances are made together at the first Get() in a runtime, in the order below (members
// are constructed in declaration order), and last as long as the runtime: scene reloads keep
// them and their last payloads, a fresh runtime starts with new ones.
#include "game/core/GameEvents.h"

namespace lf {

class GameEventsHandler {
 public:
  static GameEventsHandler& Get();

  GameEventsHandler(const GameEventsHandler&) = delete;
  GameEventsHandler& operator=(const GameEventsHandler&) = delete;

  lf::GameStartEvent GameStartEvent;
  lf::GameOverEvent GameOverEvent;
  lf::PlayerProgressEvent PlayerProgressEvent;
  lf::MoneyCollectEvent MoneyCollectEvent;
  lf::ArmorCollectEvent ArmorCollectEvent;
  lf::BoosterSpeedCollectEvent BoosterSpeedCollectEvent;
  lf::BoosterWeaponCollectEvent BoosterWeaponCollectEvent;
  lf::BoosterMoneyCollectEvent BoosterMoneyCollectEvent;
  lf::SlowDownEvent SlowDownEvent;
  lf::MagnetActivationEvent MagnetActivationEvent;
  lf::LevelPreparedEvent LevelPreparedEvent;
  lf::BossSpawnEvent BossSpawnEvent;
  lf::BossDeathEvent BossDeathEvent;
  lf::PlayerTakeDamageEvent PlayerTakeDamageEvent;
  lf::PlayerDPSUpgradeEvent PlayerDPSUpgradeEvent;
  lf::PlayerArmorUpgradeEvent PlayerArmorUpgradeEvent;
  lf::PlayerMoneyUpgradeEvent PlayerMoneyUpgradeEvent;
  lf::PlayerTargetChangeEvent PlayerTargetChangeEvent;
  lf::PlayerCheckpointCrossEvent PlayerCheckpointCrossEvent;
  lf::LevelFinishedSpawningEvent LevelFinishedSpawningEvent;
  lf::EnemySpawnedEvent EnemySpawnedEvent;
  lf::EnemyKilledEvent EnemyKilledEvent;
  lf::PlayerDamageChangeEvent PlayerDamageChangeEvent;
  lf::PlayerMaxArmorChangeEvent PlayerMaxArmorChangeEvent;
  lf::LevelSpeedChangeEvent LevelSpeedChangeEvent;
  lf::PlayerFinishLevelEvent PlayerFinishLevelEvent;
  lf::TutorialShowEvent TutorialShowEvent;
  lf::MoneyAmountChangeEvent MoneyAmountChangeEvent;
  lf::TutorialToggleEvent TutorialToggleEvent;
  lf::PlayerWeaponChangeEvent PlayerWeaponChangeEvent;
  lf::AmbienceChangeEvent AmbienceChangeEvent;
  lf::PlayerModelChangeEvent PlayerModelChangeEvent;
  lf::PlayerChangeModelRequestEvent PlayerChangeModelRequestEvent;

 private:
  friend class Runtime;  // the one maker
  GameEventsHandler() = default;
};

}  // namespace lf
