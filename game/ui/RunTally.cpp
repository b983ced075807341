/*
 * Adds up road distance each frame and counts kill and coin events, until the game-over event sets
 * the flag that freezes all three figures.
 */
#include "game/ui/RunTally.h"

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/track/ChunkManager.h"

namespace lf {

void RunTally::Awake() {
  Own(EventManager::AddListener<EnemyKilledEvent, &RunTally::OnEnemyKilled>(this));
  Own(EventManager::AddListener<MoneyCollectEvent, &RunTally::OnMoneyCollect>(this));
  Own(EventManager::AddListener<GameOverEvent, &RunTally::OnGameOver>(this));
}

void RunTally::Update() {
  if (_over) return;
  // A speed of 10 over a DeltaTime of 0.02 adds 0.2; a scene without a ChunkManager adds nothing.
  if (const ChunkManager* road = scene().One<ChunkManager>()) _distance += road->FrameSpeed() * Time::DeltaTime();
}

void RunTally::OnEnemyKilled(EnemyKilledEvent&) {
  if (!_over) ++_kills;
}

void RunTally::OnMoneyCollect(MoneyCollectEvent&) {
  if (!_over) ++_coins;
}

void RunTally::OnGameOver(GameOverEvent&) { _over = true; }

}  // namespace lf
