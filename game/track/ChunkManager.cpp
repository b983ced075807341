/*
 * Multiplies the base speed by two factors set from events, and takes the product once a frame for
 * the chunks to move by. Events change only the factors; the next Update picks up the new product.
 */
#include "game/track/ChunkManager.h"

#include "engine/scene/Scene.h"
#include "game/core/EventManager.h"
#include "game/core/GameEventsHandler.h"

namespace lf {

void ChunkManager::Awake() {
  Own(EventManager::AddListener<SlowDownEvent, &ChunkManager::OnSlowDown>(this));
  Own(EventManager::AddListener<GameOverEvent, &ChunkManager::OnGameOver>(this));
  Own(EventManager::AddListener<BoosterSpeedCollectEvent, &ChunkManager::OnSpeedBoosterPickUp>(this));
  // Announced once, with the base speed: only components created before this one hear it.
  auto& evt = GameEventsHandler::Get().LevelSpeedChangeEvent;
  evt.Speed = speed;
  EventManager::Broadcast(evt);
}

void ChunkManager::OnEnable() { EnabledList<ChunkManager>::Add(this); }
void ChunkManager::OnDisable() { EnabledList<ChunkManager>::Remove(this); }
// Removing here too keeps a destroyed manager out of the list even if OnDisable did not run.
ChunkManager::~ChunkManager() { EnabledList<ChunkManager>::Remove(this); }

void ChunkManager::Update() { _frameSpeed = Speed(); }

// With the default values, water alone gives 12 x 0.5 = 6 units per second, and water with the
// speed booster 9.
void ChunkManager::OnSlowDown(SlowDownEvent& obj) { _slowDownSpeedModifier = obj.Toggle ? slowDownEffect : 1.0f; }

void ChunkManager::OnSpeedBoosterPickUp(BoosterSpeedCollectEvent& obj) {
  _speedUpModifier = obj.Toggle ? speedUpEffect : 1.0f;
}

// A zero factor stops the road whatever the speed booster's factor is.
void ChunkManager::OnGameOver(GameOverEvent&) { _slowDownSpeedModifier = 0.0f; }

}  // namespace lf
